// JSON read from hook events and log lines: nlohmann's parser (iterative) feeding its
// own tree builder, with a bound on the depth.
#include "corvane/json_io.h"

namespace corvane {
namespace {

using Json = nlohmann::json;
// The library's own tree builder (what json::parse uses), driven through the wrapper
// below so that the depth can be bounded before anything is built.
using TreeBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

class BoundedTree {
 public:
  explicit BoundedTree(Json& root) : tree_(root, false) {}

  bool null() { return tree_.null(); }
  bool boolean(bool value) { return tree_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return tree_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return tree_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const std::string& text) {
    return tree_.number_float(value, text);
  }
  bool string(std::string& value) { return tree_.string(value); }
  bool binary(Json::binary_t& value) { return tree_.binary(value); }
  bool start_object(std::size_t size) { return enter() && tree_.start_object(size); }
  bool key(std::string& name) {
    if (depth_ == 1) top_key_ = name;
    return tree_.key(name);
  }
  bool end_object() {
    --depth_;
    return tree_.end_object();
  }
  bool start_array(std::size_t size) { return enter() && tree_.start_array(size); }
  bool end_array() {
    --depth_;
    return tree_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    if (depth_ == 1 && std::string_view(error.what()).find("surrogate") != std::string::npos) {
      lone_surrogate_key_ = top_key_;
    }
    return tree_.parse_error(position, token, error);
  }

  bool failed() const { return failed_ || tree_.is_errored(); }
  std::string& lone_surrogate_key() { return lone_surrogate_key_; }

 private:
  bool enter() {
    if (++depth_ > kMaxJsonDepth) failed_ = true;
    return !failed_;
  }

  TreeBuilder tree_;
  std::size_t depth_ = 0;
  bool failed_ = false;
  std::string top_key_;
  std::string lone_surrogate_key_;
};

}  // namespace

JsonDocument parse_json(std::string_view text) {
  JsonDocument document;
  // The reader takes a NUL byte for the end of the input, which would let anything after
  // one through unread; JSON text never holds one.
  if (text.find('\0') != std::string_view::npos) return document;
  BoundedTree tree(document.value);
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &tree);
  if (parsed && !tree.failed()) {
    document.valid = true;
  } else {
    document.value = nullptr;
    document.lone_surrogate_key = std::move(tree.lone_surrogate_key());
  }
  return document;
}

const std::string* string_member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

std::string json_line(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace corvane
