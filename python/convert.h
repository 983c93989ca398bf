// Conversions shared by the extension modules: owned references, argument parsing with
// the interpreter's own errors, command texts, the classification context, results as
// json.loads makes them, and C++ exceptions turned into Python ones.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvane/corvane.h"

namespace corvane::python {

// ---------------------------------------------------------------------------
// Owned references

class Ref {
 public:
  Ref() = default;
  explicit Ref(PyObject* owned) : p_(owned) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(p_); }

  PyObject* get() const { return p_; }
  void reset(PyObject* owned) {
    PyObject* old = p_;
    p_ = owned;
    Py_XDECREF(old);
  }
  PyObject* release() {
    PyObject* p = p_;
    p_ = nullptr;
    return p;
  }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  PyObject* p_ = nullptr;
};

// ---------------------------------------------------------------------------
// Module state: the context keys, created once per module object.

struct ModuleState {
  PyObject* cwd;
  PyObject* project_root;
  PyObject* home_dir;
  PyObject* protected_paths;
  PyObject* shell;
};

inline ModuleState* state_of(PyObject* module) {
  return static_cast<ModuleState*>(PyModule_GetState(module));
}

// ---------------------------------------------------------------------------
// Arguments. Positional arguments fill the parameters in order; keywords may name any
// parameter. Errors are checked in the interpreter's own order (keywords, then the
// positional count, then missing parameters), with its wording.

struct Signature {
  const char* function;  // without "()"
  const char* const* names;
  Py_ssize_t required;
  Py_ssize_t total;
};

inline Py_ssize_t parameter_index(const Signature& sig, PyObject* keyword) {
  for (Py_ssize_t i = 0; i < sig.total; ++i) {
    if (PyUnicode_CompareWithASCIIString(keyword, sig.names[i]) == 0) return i;
  }
  return -1;
}

inline void raise_too_many_positional(const Signature& sig, Py_ssize_t given) {
  const char* verb = given == 1 ? "was" : "were";
  if (sig.required == sig.total) {
    PyErr_Format(PyExc_TypeError, "%s() takes %zd positional arguments but %zd %s given",
                 sig.function, sig.total, given, verb);
  } else {
    PyErr_Format(PyExc_TypeError,
                 "%s() takes from %zd to %zd positional arguments but %zd %s given", sig.function,
                 sig.required, sig.total, given, verb);
  }
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'"
inline std::string quoted_list(const std::vector<const char*>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    text += '\'';
    text += names[i];
    text += '\'';
  }
  return text;
}

inline bool check_required(const Signature& sig, PyObject** out) {
  std::vector<const char*> missing;
  for (Py_ssize_t i = 0; i < sig.required; ++i) {
    if (out[i] == nullptr) missing.push_back(sig.names[i]);
  }
  if (missing.empty()) return true;
  PyErr_Format(PyExc_TypeError, "%s() missing %zd required positional argument%s: %s", sig.function,
               static_cast<Py_ssize_t>(missing.size()), missing.size() == 1 ? "" : "s",
               quoted_list(missing).c_str());
  return false;
}

Py_NO_INLINE inline bool parse_arguments_slow(const Signature& sig, PyObject* const* args,
                                              Py_ssize_t nargs, PyObject* kwnames, PyObject** out) {
  for (Py_ssize_t i = 0; i < nargs && i < sig.total; ++i) out[i] = args[i];
  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t k = 0; k < nkw; ++k) {
    PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
    const Py_ssize_t i = parameter_index(sig, keyword);
    if (i < 0) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", sig.function,
                   keyword);
      return false;
    }
    if (out[i] != nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'", sig.function,
                   keyword);
      return false;
    }
    out[i] = args[nargs + k];
  }
  if (nargs > sig.total) {
    raise_too_many_positional(sig, nargs);
    return false;
  }
  return check_required(sig, out);
}

// Fills out[0..total) with borrowed references, null for parameters not given.
inline bool parse_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames, PyObject** out) {
  for (Py_ssize_t i = 0; i < sig.total; ++i) out[i] = nullptr;
  if (kwnames == nullptr && nargs >= sig.required && nargs <= sig.total) {
    for (Py_ssize_t i = 0; i < nargs; ++i) out[i] = args[i];
    return true;
  }
  return parse_arguments_slow(sig, args, nargs, kwnames, out);
}

// Raises TypeError "argument '{name}': {message}" with a TypeError carrying the message
// as its cause.
inline void raise_argument_error(const char* name, PyObject* message) {
  Ref cause(PyObject_CallOneArg(PyExc_TypeError, message));
  if (!cause) return;
  PyErr_Format(PyExc_TypeError, "argument '%s': %U", name, message);
  PyObject* type;
  PyObject* value;
  PyObject* traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  Py_INCREF(cause.get());
  PyException_SetContext(value, cause.get());
  PyException_SetCause(value, cause.release());
  PyErr_Restore(type, value, traceback);
}

inline void raise_cannot_convert(const char* name, PyObject* value, const char* expected) {
  Ref message(PyUnicode_FromFormat("'%.200s' object cannot be converted to '%s'",
                                   Py_TYPE(value)->tp_name, expected));
  if (message) raise_argument_error(name, message.get());
}

// ---------------------------------------------------------------------------
// Conversions

// UTF-8 text of a str argument; the text lives as long as the str. A str that cannot be
// encoded raises the interpreter's UnicodeEncodeError as it is.
inline std::optional<std::string_view> command_text(const char* name, PyObject* value) {
  if (!PyUnicode_Check(value)) {
    raise_cannot_convert(name, value, "str");
    return std::nullopt;
  }
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(value, &size);
  if (data == nullptr) return std::nullopt;
  return std::string_view(data, static_cast<std::size_t>(size));
}

// The items of `commands` as texts; `holder` keeps them alive. A tuple copy is taken so
// that nothing run later in the call (context conversion) can drop the items.
inline bool command_texts(const char* name, PyObject* value, Ref& holder,
                          std::vector<std::string_view>& texts) {
  if (PyUnicode_Check(value)) {
    Ref message(PyUnicode_FromString("a str cannot be taken as a list of strings"));
    if (message) raise_argument_error(name, message.get());
    return false;
  }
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
    if (!text) return false;
    texts.push_back(*text);
  }
  return true;
}

// UTF-8 text of a context value; nullopt for a value that is not a str or cannot be
// encoded (its encoding error is cleared).
inline std::optional<std::string_view> context_text(PyObject* value) {
  if (value == nullptr || !PyUnicode_Check(value)) return std::nullopt;
  Py_ssize_t size = 0;
  const char* data = PyUnicode_AsUTF8AndSize(value, &size);
  if (data == nullptr) {
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string_view(data, static_cast<std::size_t>(size));
}

inline std::optional<std::string> context_string(PyObject* value) {
  const std::optional<std::string_view> text = context_text(value);
  if (!text) return std::nullopt;
  return std::string(*text);
}

// Errors of an ordinary kind raised by a value's own sequence methods make the value one
// of the wrong type; KeyboardInterrupt and the like still propagate.
inline bool clear_ordinary_error() {
  if (!PyErr_ExceptionMatches(PyExc_Exception)) return false;
  PyErr_Clear();
  return true;
}

// The protected paths of a non-str sequence of str; empty for anything else. Returns
// false only when an error must propagate.
inline bool protected_paths(PyObject* value, std::vector<std::string>& paths) {
  if (value == nullptr || PyUnicode_Check(value) || !PySequence_Check(value)) return true;
  Ref items(PySequence_Tuple(value));
  if (!items) return clear_ordinary_error();
  const Py_ssize_t n = PyTuple_GET_SIZE(items.get());
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(n));
  for (Py_ssize_t i = 0; i < n; ++i) {
    const std::optional<std::string_view> text = context_text(PyTuple_GET_ITEM(items.get(), i));
    if (!text) return true;
    result.emplace_back(*text);
  }
  paths = std::move(result);
  return true;
}

// Looks `key` up in the dict's own storage: a subclass's __getitem__ is not called.
// Returns false when the lookup itself raised.
inline bool lookup(PyObject* dict, PyObject* key, Ref& value) {
  PyObject* found = PyDict_GetItemWithError(dict, key);
  if (found == nullptr) return !PyErr_Occurred();
  value.reset(Py_NewRef(found));
  return true;
}

// None or missing: no context. A dict (or subclass) becomes a context; any value of a
// wrong type in it counts as absent.
inline bool classify_context(PyObject* module, const char* name, PyObject* value,
                             std::optional<corvane::ClassifyContext>& context) {
  if (value == nullptr || value == Py_None) return true;
  if (!PyDict_Check(value)) {
    raise_cannot_convert(name, value, "dict");
    return false;
  }
  const ModuleState* keys = state_of(module);
  corvane::ClassifyContext result;
  Ref cwd, project_root, home_dir, paths, shell;
  if (!lookup(value, keys->cwd, cwd)) return false;
  result.cwd = context_string(cwd.get());
  if (!lookup(value, keys->project_root, project_root)) return false;
  result.project_root = context_string(project_root.get());
  if (!lookup(value, keys->home_dir, home_dir)) return false;
  result.home_dir = context_string(home_dir.get());
  if (!lookup(value, keys->protected_paths, paths)) return false;
  if (!protected_paths(paths.get(), result.protected_paths)) return false;
  if (!lookup(value, keys->shell, shell)) return false;
  const std::optional<std::string_view> shell_text = context_text(shell.get());
  result.shell = shell_text == "zsh" ? corvane::ShellKind::Zsh : corvane::ShellKind::Bash;
  context = std::move(result);
  return true;
}

// A threshold from 0 to 101 (101: never reached).
inline bool threshold(const char* name, PyObject* value, std::uint8_t& out) {
  if (value == nullptr) return true;
  if (!PyLong_Check(value) || PyBool_Check(value)) {
    raise_cannot_convert(name, value, "int");
    return false;
  }
  const long number = PyLong_AsLong(value);
  if (number == -1 && PyErr_Occurred()) PyErr_Clear();
  if (number < 0 || number > 101 || PyErr_Occurred()) {
    PyErr_Format(PyExc_ValueError, "argument '%s': a threshold is from 0 to 101", name);
    return false;
  }
  out = static_cast<std::uint8_t>(number);
  return true;
}

// ---------------------------------------------------------------------------
// Results

// json.loads of the text, so callers get plain dicts, lists, str, int and None.
inline PyObject* loads(const std::string& json) {
  Ref text(PyUnicode_DecodeUTF8(json.data(), static_cast<Py_ssize_t>(json.size()), "replace"));
  if (!text) return nullptr;
  Ref module(PyImport_ImportModule("json"));
  if (!module) return nullptr;
  Ref function(PyObject_GetAttrString(module.get(), "loads"));
  if (!function) return nullptr;
  return PyObject_CallOneArg(function.get(), text.get());
}

// Runs `body`, turning any C++ exception into a Python exception.
template <typename Body>
PyObject* guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "corvane: unexpected internal failure");
  }
  return nullptr;
}

// A function taking the fast-call or method arguments, as the method table stores it.
template <auto Function>
PyCFunction as_method() {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Function));
}

inline const corvane::ClassifyContext* pointer(const std::optional<corvane::ClassifyContext>& c) {
  return c ? &*c : nullptr;
}

// ---------------------------------------------------------------------------
// Module state

inline int traverse_module(PyObject* module, visitproc visit, void* arg) {
  ModuleState* s = state_of(module);
  if (s == nullptr) return 0;
  Py_VISIT(s->cwd);
  Py_VISIT(s->project_root);
  Py_VISIT(s->home_dir);
  Py_VISIT(s->protected_paths);
  Py_VISIT(s->shell);
  return 0;
}

inline int clear_module(PyObject* module) {
  ModuleState* s = state_of(module);
  if (s == nullptr) return 0;
  Py_CLEAR(s->cwd);
  Py_CLEAR(s->project_root);
  Py_CLEAR(s->home_dir);
  Py_CLEAR(s->protected_paths);
  Py_CLEAR(s->shell);
  return 0;
}

inline void free_module(void* module) {
  clear_module(static_cast<PyObject*>(module));
}

inline bool init_state(PyObject* module) {
  ModuleState* s = state_of(module);
  s->cwd = PyUnicode_InternFromString("cwd");
  s->project_root = PyUnicode_InternFromString("project_root");
  s->home_dir = PyUnicode_InternFromString("home_dir");
  s->protected_paths = PyUnicode_InternFromString("protected_paths");
  s->shell = PyUnicode_InternFromString("shell");
  return s->cwd && s->project_root && s->home_dir && s->protected_paths && s->shell;
}

}  // namespace corvane::python
