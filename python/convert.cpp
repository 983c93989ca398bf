// The conversions of convert.h.
#include "convert.h"

#include <algorithm>
#include <utility>

namespace corvane::python {
namespace {

// ---------------------------------------------------------------------------
// Arguments

ModuleState* state_of(PyObject* module) {
  return static_cast<ModuleState*>(PyModule_GetState(module));
}

// Addresses of the fields, so that creating, visiting and clearing the keys all run over one list.
// A key added to ModuleState must be added here, and to kNames in init_state at the same index;
// otherwise it is never created or never released.
std::array<PyObject**, 5> members(ModuleState* s) {
  return {&s->cwd, &s->project_root, &s->home_dir, &s->protected_paths, &s->shell};
}

// Returns -1 for an unknown name and raises nothing itself: the caller words the error.
Py_ssize_t parameter_index(const Signature& sig, PyObject* keyword) {
  for (Py_ssize_t i = 0; i < sig.total; ++i) {
    if (PyUnicode_CompareWithASCIIString(keyword, sig.names[i]) == 0) return i;
  }
  return -1;
}

// With no optional positional parameter there is a single count to report; otherwise the range is
// given. For required 1, positional 2 and three values the text reads "takes from 1 to 2
// positional arguments but 3 were given".
void raise_too_many_positional(const Signature& sig, Py_ssize_t given) {
  const char* verb = given == 1 ? "was" : "were";
  if (sig.required >= sig.positional) {
    PyErr_Format(PyExc_TypeError, "%s() takes %zd positional arguments but %zd %s given",
                 sig.function, sig.positional, given, verb);
  } else {
    PyErr_Format(PyExc_TypeError,
                 "%s() takes from %zd to %zd positional arguments but %zd %s given", sig.function,
                 sig.required, sig.positional, given, verb);
  }
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'"
std::string quoted_list(const std::vector<const char*>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Three names: i = 1 gets ", " and i = 2, the last, gets ", and ". Two names take " and "
    // without a comma.
    if (i != 0) text += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    text += '\'';
    text += names[i];
    text += '\'';
  }
  return text;
}

// The parameters from..to that were not given, reported as `kind` ones.
bool check_given(const Signature& sig, PyObject** out, Py_ssize_t from, Py_ssize_t to,
                 const char* kind) {
  // All missing names are gathered before raising, so one error lists them together. An empty
  // range (from == to) passes.
  std::vector<const char*> missing;
  for (Py_ssize_t i = from; i < to; ++i) {
    if (out[i] == nullptr) missing.push_back(sig.names[i]);
  }
  if (missing.empty()) return true;
  PyErr_Format(PyExc_TypeError, "%s() missing %zd required %s argument%s: %s", sig.function,
               static_cast<Py_ssize_t>(missing.size()), kind, missing.size() == 1 ? "" : "s",
               quoted_list(missing).c_str());
  return false;
}

// Handles calls with keywords or a wrong number of values. It relies on parse_arguments having set
// every out entry to null, because null is what marks a parameter as not yet given.
Py_NO_INLINE bool parse_arguments_slow(const Signature& sig, PyObject* const* args,
                                       Py_ssize_t nargs, PyObject* kwnames, PyObject** out) {
  // Surplus positional values are not stored, since out has no room for them beyond sig.total;
  // they are reported further down.
  for (Py_ssize_t i = 0; i < nargs && i < sig.positional; ++i) out[i] = args[i];
  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
    const Py_ssize_t i = parameter_index(sig, keyword);
    if (i < 0) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", sig.function,
                   keyword);
      return false;
    }
    // Catches a parameter given both by position and by keyword, as in classify("ls",
    // command="pwd"), where out[0] is already filled.
    if (out[i] != nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'", sig.function,
                   keyword);
      return false;
    }
    // In the fast-call convention keyword values follow the positional ones in args. For
    // classify("ls", context=c), nargs is 1, so the first keyword's value is args[1].
    out[i] = args[nargs + k];
  }
  // Checked after the keywords, so a call with both an unknown keyword and too many values reports
  // the keyword.
  if (nargs > sig.positional) {
    raise_too_many_positional(sig, nargs);
    return false;
  }
  // Splits the required parameters at the positional limit. With required 1 and positional 2 the
  // ranges are 0..1 and 1..1, so the keyword-only check has nothing to do.
  const Py_ssize_t positional_required = std::min(sig.required, sig.positional);
  return check_given(sig, out, 0, positional_required, "positional") &&
         check_given(sig, out, positional_required, sig.required, "keyword-only");
}

// Raises TypeError "argument '{name}': {message}" with a TypeError carrying the message
// as its cause.
void raise_argument_error(const char* name, PyObject* message) {
  // If the cause cannot be created, the error from that attempt stays set and is the one the
  // caller sees.
  Ref cause(PyObject_CallOneArg(PyExc_TypeError, message));
  if (!cause) return;
  PyErr_Format(PyExc_TypeError, "argument '%s': %U", name, message);
  PyObject* type;
  PyObject* value;
  PyObject* traceback;
  // The raised error is taken back out and normalized because a cause can only be attached to an
  // exception instance, and a fetched value need not be one yet.
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  // Setting the context and setting the cause each steal a reference. The extra one pays for the
  // context, and release() hands over the original for the cause.
  Py_INCREF(cause.get());
  PyException_SetContext(value, cause.get());
  PyException_SetCause(value, cause.release());
  PyErr_Restore(type, value, traceback);
}

// ---------------------------------------------------------------------------
// The context

std::optional<std::string> context_string(PyObject* value) {
  const std::optional<std::string_view> text = lenient_text(value);
  // The text is copied, so the context does not depend on the str staying alive.
  if (!text) return std::nullopt;
  return std::string(*text);
}

// Errors of an ordinary kind raised by a value's own sequence methods make the value one
// of the wrong type; KeyboardInterrupt and the like still propagate.
bool clear_ordinary_error() {
  if (!PyErr_ExceptionMatches(PyExc_Exception)) return false;
  PyErr_Clear();
  return true;
}

// The protected paths of a non-str sequence of str; empty for anything else. Returns
// false only when an error must propagate.
bool protected_paths(PyObject* value, std::vector<std::string>& paths) {
  // A str is itself a sequence, so without this test "/etc" would be read as the four paths "/",
  // "e", "t" and "c".
  if (value == nullptr || PyUnicode_Check(value) || !PySequence_Check(value)) return true;
  Ref items(PySequence_Tuple(value));
  // A cleared error returns true with paths untouched, so the value counts as absent; an error
  // that was not cleared is still set when false is returned.
  if (!items) return clear_ordinary_error();
  const Py_ssize_t n = PyTuple_GET_SIZE(items.get());
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    const std::optional<std::string_view> text = lenient_text(PyTuple_GET_ITEM(items.get(), i));
    // One unusable item drops the whole list: ["/a", 3] gives no paths, not just "/a". That is why
    // the items are gathered in result and moved out only at the end.
    if (!text) return true;
    result.emplace_back(*text);
  }
  paths = std::move(result);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Module state

bool init_state(PyObject* module) {
  ModuleState* s = state_of(module);
  constexpr const char* kNames[] = {"cwd", "project_root", "home_dir", "protected_paths", "shell"};
  const std::array<PyObject**, 5> keys = members(s);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    *keys[i] = PyUnicode_InternFromString(kNames[i]);
    // The keys not reached stay null, which traversal and clearing both accept, so the caller only
    // has to drop the module.
    if (*keys[i] == nullptr) return false;
  }
  return true;
}

int traverse_module(PyObject* module, visitproc visit, void* arg) {
  ModuleState* s = state_of(module);
  // The collector can reach a module before its state has been allocated.
  if (s == nullptr) return 0;
  for (PyObject** key : members(s)) Py_VISIT(*key);
  return 0;
}

int clear_module(PyObject* module) {
  ModuleState* s = state_of(module);
  if (s == nullptr) return 0;
  // Py_CLEAR nulls each field before dropping the reference, so running this a second time, as
  // free_module does after a collection, releases nothing twice.
  for (PyObject** key : members(s)) Py_CLEAR(*key);
  return 0;
}

void free_module(void* module) {
  clear_module(static_cast<PyObject*>(module));
}

// ---------------------------------------------------------------------------
// Arguments

bool parse_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs,
                     PyObject* kwnames, PyObject** out) {
  // Every entry is cleared first, since callers pass uninitialised arrays and read null as "not
  // given".
  for (Py_ssize_t i = 0; i < sig.total; ++i) out[i] = nullptr;
  // The common call, with no keywords and an acceptable count, needs no name matching or
  // missing-parameter check: the required parameters lead, so nargs >= required means they are all
  // present.
  if (kwnames == nullptr && nargs >= sig.required && nargs <= sig.positional) {
    for (Py_ssize_t i = 0; i < nargs; ++i) out[i] = args[i];
    return true;
  }
  return parse_arguments_slow(sig, args, nargs, kwnames, out);
}

// The type name is cut at 200 characters. If the message cannot be built, the error from building
// it is left set.
void raise_cannot_convert(const char* name, PyObject* value, const char* expected) {
  Ref message(PyUnicode_FromFormat("'%.200s' object cannot be converted to '%s'",
                                   Py_TYPE(value)->tp_name, expected));
  if (message) raise_argument_error(name, message.get());
}

std::optional<std::string_view> command_text(const char* name, PyObject* value) {
  if (!PyUnicode_Check(value)) {
    raise_cannot_convert(name, value, "str");
    return std::nullopt;
  }
  Py_ssize_t size = 0;
  // The buffer is cached inside the str, so the view needs no copy but must not outlive value. The
  // explicit size keeps embedded null characters in the text.
  const char* data = PyUnicode_AsUTF8AndSize(value, &size);
  if (data == nullptr) return std::nullopt;
  return std::string_view(data, static_cast<std::size_t>(size));
}

// A tuple copy is taken so that nothing run later in the call (context conversion) can
// drop the items.
bool command_texts(const char* name, PyObject* value, Ref& holder,
                   std::vector<std::string_view>& texts) {
  if (PyUnicode_Check(value)) {
    Ref message(PyUnicode_FromString("a str cannot be taken as a list of strings"));
    if (message) raise_argument_error(name, message.get());
    return false;
  }
  // Sets, dicts and generators stop here even though they can be iterated.
  if (!PySequence_Check(value)) {
    raise_cannot_convert(name, value, "Sequence");
    return false;
  }
  holder.reset(PySequence_Tuple(value));
  if (!holder) return false;
  const Py_ssize_t n = PyTuple_GET_SIZE(holder.get());
  texts.reserve(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    const std::optional<std::string_view> text =
        command_text(name, PyTuple_GET_ITEM(holder.get(), i));
    // Texts already appended stay in the vector on failure, so callers must not use it after
    // false.
    if (!text) return false;
    texts.push_back(*text);
  }
  return true;
}

bool lookup(PyObject* dict, PyObject* key, Ref& value) {
  PyObject* found = PyDict_GetItemWithError(dict, key);
  // A missing key and a failed lookup both give null, and only the error indicator tells them
  // apart. For a missing key, value is left as it was and the result is true.
  if (found == nullptr) return !PyErr_Occurred();
  // The dict only lends the reference. Owning one keeps the value alive if Python code run later
  // in the conversion changes the dict.
  value.reset(Py_NewRef(found));
  return true;
}

std::optional<std::string_view> lenient_text(PyObject* value) {
  if (value == nullptr || !PyUnicode_Check(value)) return std::nullopt;
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(value, &size);
  if (data == nullptr) {
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string_view(data, static_cast<std::size_t>(size));
}

bool command_and_context(PyObject* module, PyObject* const* arg, std::string_view& command,
                         std::optional<corvane::ClassifyContext>& context) {
  const std::optional<std::string_view> text = command_text("command", arg[0]);
  if (!text) return false;
  command = *text;
  return classify_context(module, "context", arg[1], context);
}

bool classify_context(PyObject* module, const char* name, PyObject* value,
                      std::optional<corvane::ClassifyContext>& context) {
  if (value == nullptr || value == Py_None) return true;
  if (!PyDict_Check(value)) {
    raise_cannot_convert(name, value, "dict");
    return false;
  }
  const ModuleState* keys = state_of(module);
  // Filled locally and moved into context at the end, so a failure part way leaves the caller's
  // context unset.
  corvane::ClassifyContext result;
  Ref cwd, project_root, home_dir, paths, shell;
  if (!lookup(value, keys->cwd, cwd)) return false;
  result.cwd = context_string(cwd.get());
  if (!lookup(value, keys->project_root, project_root)) return false;
  result.project_root = context_string(project_root.get());
  if (!lookup(value, keys->home_dir, home_dir)) return false;
  result.home_dir = context_string(home_dir.get());
  if (!lookup(value, keys->protected_paths, paths)) return false;
  // This step can run Python code, through the value's own sequence methods, so it can fail with
  // an error that has to propagate.
  if (!protected_paths(paths.get(), result.protected_paths)) return false;
  if (!lookup(value, keys->shell, shell)) return false;
  const std::optional<std::string_view> shell_text = lenient_text(shell.get());
  // An absent or unusable shell compares unequal to "zsh", so it falls to Bash like any other
  // name.
  result.shell = shell_text == "zsh" ? corvane::ShellKind::Zsh : corvane::ShellKind::Bash;
  context = std::move(result);
  return true;
}

bool threshold(const char* name, PyObject* value, std::uint8_t& out) {
  if (value == nullptr) return true;
  // bool is a subclass of int, so True would otherwise be taken as 1.
  if (!PyLong_Check(value) || PyBool_Check(value)) {
    raise_cannot_convert(name, value, "int");
    return false;
  }
  const long number = PyLong_AsLong(value);
  // An int too large for long, such as 2**80, gives -1 with an OverflowError. Clearing it lets the
  // range test below report it with the same ValueError as a plain -1.
  if (number == -1 && PyErr_Occurred()) PyErr_Clear();
  if (number < 0 || number > 101 || PyErr_Occurred()) {
    PyErr_Format(PyExc_ValueError, "argument '%s': a threshold is from 0 to 101", name);
    return false;
  }
  out = static_cast<std::uint8_t>(number);
  return true;
}

std::optional<std::string_view> bytes_argument(const char* name, PyObject* value) {
  if (!PyBytes_Check(value)) {
    raise_cannot_convert(name, value, "bytes");
    return std::nullopt;
  }
  return std::string_view(PyBytes_AS_STRING(value),
                          static_cast<std::size_t>(PyBytes_GET_SIZE(value)));
}

bool unsigned_value(const char* name, PyObject* value, std::uint64_t& out) {
  if (!PyLong_Check(value) || PyBool_Check(value)) {
    raise_cannot_convert(name, value, "int");
    return false;
  }
  const unsigned long long number = PyLong_AsUnsignedLongLong(value);
  // 2**64 - 1 converts to the same bits as the error value, so the indicator must be checked too.
  // Negative and larger ints both end here.
  if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
    PyErr_Clear();
    PyErr_Format(PyExc_ValueError, "argument '%s': must be from 0 to 2**64 - 1", name);
    return false;
  }
  out = number;
  return true;
}

bool flag(PyObject* value, bool& out) {
  if (value == nullptr) return true;
  const int truth = PyObject_IsTrue(value);
  // The value's own truth test raised, and that exception is left set for the caller.
  if (truth < 0) return false;
  out = truth != 0;
  return true;
}

// ---------------------------------------------------------------------------
// Results

PyObject* loads(const std::string& json) {
  Ref text(text_object(json));
  if (!text) return nullptr;
  Ref module(PyImport_ImportModule("json"));
  if (!module) return nullptr;
  Ref function(PyObject_GetAttrString(module.get(), "loads"));
  if (!function) return nullptr;
  return PyObject_CallOneArg(function.get(), text.get());
}

PyObject* text_object(std::string_view text) {
  // Invalid bytes become U+FFFD instead of raising a decoding error.
  return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
}

}  // namespace corvane::python
