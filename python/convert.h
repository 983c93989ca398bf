// The one layer between the interpreter and the core for every function of the extension:
// owned references, argument parsing with the interpreter's own errors, conversions of
// arguments (command texts, the classification context, thresholds, bytes, names of
// enumerations), results as json.loads makes them, and C++ exceptions as Python ones.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

// The installed `corvane` command loads this module without an interpreter
// (cli/launcher.c) and runs the command it holds. Calls into the interpreter bind lazily,
// when first made, which there they never are; the interpreter's data the module refers
// to is weak, so that loading it needs none. (A name missing here makes that loading fail
// with "undefined symbol", which every test of the command shows.)
#pragma weak PyBool_Type
#pragma weak PyExc_Exception
#pragma weak PyExc_ImportError
#pragma weak PyExc_RuntimeError
#pragma weak PyExc_TypeError
#pragma weak PyExc_ValueError
#pragma weak _Py_NoneStruct
#pragma weak _Py_NotImplementedStruct

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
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
// Module state: the context keys, created once per module object. Every module of the
// extension keeps them (PyModuleDef.m_size = sizeof(ModuleState), and the slots below).

struct ModuleState {
  PyObject* cwd;
  PyObject* project_root;
  PyObject* home_dir;
  PyObject* protected_paths;
  PyObject* shell;
};

bool init_state(PyObject* module);
int traverse_module(PyObject* module, visitproc visit, void* arg);
int clear_module(PyObject* module);
void free_module(void* module);

// ---------------------------------------------------------------------------
// Arguments. Positional arguments fill the parameters in order; keywords may name any
// parameter. Errors are checked in the interpreter's order (keywords, then the positional
// count, then missing parameters: positional ones, then keyword-only ones).

struct Signature {
  const char* function;  // without "()"
  const char* const* names;
  Py_ssize_t required;  // the leading parameters that must be given
  Py_ssize_t total;
  Py_ssize_t positional;  // the leading parameters that may be given by position
};

// Fills out[0..total) with borrowed references, null for parameters not given.
bool parse_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs,
                     PyObject* kwnames, PyObject** out);

// Raises TypeError "argument '{name}': '{type}' object cannot be converted to '{expected}'".
void raise_cannot_convert(const char* name, PyObject* value, const char* expected);

// UTF-8 text of a str argument; the text lives as long as the str. A str that cannot be
// encoded raises the interpreter's UnicodeEncodeError as it is.
std::optional<std::string_view> command_text(const char* name, PyObject* value);

// The items of a sequence of str (not a str itself) as texts; `holder` keeps them alive.
bool command_texts(const char* name, PyObject* value, Ref& holder,
                   std::vector<std::string_view>& texts);

// UTF-8 text of a str that may hold anything; nullopt for a value that is not a str or
// cannot be encoded (its encoding error is cleared).
std::optional<std::string_view> lenient_text(PyObject* value);

// Looks `key` up in the dict's own storage: a subclass's __getitem__ is not called.
// Returns false when the lookup itself raised.
bool lookup(PyObject* dict, PyObject* key, Ref& value);

// None or missing: no context. A dict (or subclass) becomes a context, read from its own
// storage; any value of a wrong type in it counts as absent.
bool classify_context(PyObject* module, const char* name, PyObject* value,
                      std::optional<corvane::ClassifyContext>& context);

// The command (the first argument) and the context (the second) of a call.
bool command_and_context(PyObject* module, PyObject* const* arg, std::string_view& command,
                         std::optional<corvane::ClassifyContext>& context);

// A threshold from 0 to 101 (101: never reached); unchanged when not given.
bool threshold(const char* name, PyObject* value, std::uint8_t& out);

// The bytes of a bytes argument; they live as long as it.
std::optional<std::string_view> bytes_argument(const char* name, PyObject* value);

// An int from 0 to 2**64 - 1.
bool unsigned_value(const char* name, PyObject* value, std::uint64_t& out);

// The truth of a value; unchanged when not given.
bool flag(PyObject* value, bool& out);

// The enumerator whose name (in `names`, the enumeration's name table) the str value is.
template <typename Enum, std::size_t N>
bool enum_value(const char* name, PyObject* value, const std::array<std::string_view, N>& names,
                Enum& out) {
  const std::optional<std::string_view> text = lenient_text(value);
  for (std::size_t i = 0; text && i < names.size(); ++i) {
    if (names[i] == *text) {
      out = static_cast<Enum>(i);
      return true;
    }
  }
  PyErr_Format(PyExc_ValueError, "argument '%s': %R is not a valid value", name, value);
  return false;
}

inline const corvane::ClassifyContext* pointer(const std::optional<corvane::ClassifyContext>& c) {
  return c ? &*c : nullptr;
}

// ---------------------------------------------------------------------------
// Results

// json.loads of the text, so callers get plain dicts, lists, str, int and None.
PyObject* loads(const std::string& json);

// The objects json.loads makes of a result's JSON text.
template <typename Result>
PyObject* loads_json_of(const Result& result) {
  std::string json;
  write_json(result, json);  // the overload of the result's type, found where it is declared
  return loads(json);
}

// A str of UTF-8 text (anything else in it replaced).
PyObject* text_object(std::string_view text);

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

// ---------------------------------------------------------------------------
// The parts of corvane._native, added by the module's initialisation.

bool add_guard(PyObject* native);  // decide
bool add_audit(PyObject* native);  // Summary, detect_form

}  // namespace corvane::python
