// JSON read from hook events and log lines: a bound on the nesting, checked in one pass
// over the bytes, then nlohmann's parser (iterative) and its own tree builder.
#include "corvane/json_io.h"

namespace corvane {
namespace {

using Json = nlohmann::json;

// Whether the text opens more than kMaxJsonDepth arrays and objects at once. Brackets in
// strings do not count. For valid JSON this is its depth; for any text, it is never below
// the depth the parser reaches before it stops at an error.
bool json_nests_too_deep(std::string_view text) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// Why a text is not valid JSON, read again as events (nothing is built): the key of the
// top-level object whose string holds a lone surrogate escape, when that stopped it.
class FailureReader final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return ++depth_ <= kMaxJsonDepth; }
  bool key(string_t& name) override {
    if (depth_ == 1) top_key_ = name;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return ++depth_ <= kMaxJsonDepth; }
  bool end_array() override {
    --depth_;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) override {
    if (depth_ == 1 && std::string_view(error.what()).find("surrogate") != std::string::npos) {
      lone_surrogate_key_ = top_key_;
    }
    return false;
  }

  std::string& lone_surrogate_key() { return lone_surrogate_key_; }

 private:
  std::size_t depth_ = 0;
  std::string top_key_;
  std::string lone_surrogate_key_;
};

std::string lone_surrogate_key(std::string_view text) {
  FailureReader reader;
  Json::sax_parse(text.begin(), text.end(), &reader);
  return std::move(reader.lone_surrogate_key());
}

}  // namespace

JsonDocument parse_json(std::string_view text) {
  JsonDocument document;
  // The reader takes a NUL byte for the end of the input, which would let anything after
  // one through unread; JSON text never holds one.
  if (text.find('\0') != std::string_view::npos) return document;
  if (!json_nests_too_deep(text)) {
    document.value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!document.value.is_discarded()) {
      document.valid = true;
      return document;
    }
    document.value = nullptr;
  }
  document.lone_surrogate_key = lone_surrogate_key(text);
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
