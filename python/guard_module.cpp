// The `corvane.guard` extension module: the guard's decision for a command line.
#include "convert.h"
#include "corvane/guard.h"

using namespace corvane::python;

namespace {

constexpr const char* kDecideNames[] = {"command", "context", "deny_at", "ask_at", "allow_below"};
constexpr Signature kDecide{"decide", kDecideNames, 1, 5};
constexpr Py_ssize_t kDecidePositional = 2;

// Converts the arguments, asks the core for a verdict and returns it as a dict. Each failed step
// leaves its Python exception set and returns null, and guarded does the same for C++ exceptions.
PyObject* decide(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    if (nargs > kDecidePositional) {
      PyErr_Format(PyExc_TypeError,
                   "decide() takes from 1 to 2 positional arguments but %zd were given", nargs);
      return nullptr;
    }
    PyObject* arg[5];
    if (!parse_arguments(kDecide, args, nargs, kwnames, arg)) return nullptr;
    const std::optional<std::string_view> command = command_text("command", arg[0]);
    if (!command) return nullptr;
    std::optional<corvane::ClassifyContext> context;
    if (!classify_context(module, "context", arg[1], context)) return nullptr;
    corvane::GuardPolicy policy;
    // A threshold that was not given leaves the field at GuardPolicy's own default. None is not
    // the same as not given: it raises TypeError, as does a bool. The checks stop at the first bad
    // value, so only one error is raised.
    if (!threshold("deny_at", arg[2], policy.deny_at) ||
        !threshold("ask_at", arg[3], policy.ask_at) ||
        !threshold("allow_below", arg[4], policy.allow_below)) {
      return nullptr;
    }
    // The command view points into the caller's str, which the call's arguments keep alive until
    // this function returns.
    const corvane::GuardVerdict verdict = corvane::guard(*command, pointer(context), policy);
    std::string json;
    corvane::write_json(verdict, json);
    return loads(json);
  });
}

// The interpreter takes the text before "--" as the function's signature, for help() and inspect.
// The defaults written there are only text: the ones in force come from GuardPolicy, so the two
// must be changed together.
constexpr char kDecideDoc[] =
    "decide(command, context=None, *, deny_at=81, ask_at=101, allow_below=21)\n--\n\n"
    "The guard's decision for a command line, looking through the command lines inside it.\n\n"
    "Args:\n"
    "    command: The shell command string.\n"
    "    context: Optional dict with context (same as corvane.classify).\n"
    "    deny_at: Deny when a line scores at least this.\n"
    "    ask_at: Ask when a line scores at least this (101: never).\n"
    "    allow_below: Allow when a line scores below this and nothing forbids it.\n\n"
    "Returns:\n"
    "    A dict with decision (\"allow\", \"none\", \"ask\" or \"deny\"), score, reason,\n"
    "    parse_confidence and inner: the inner command lines judged, each with its\n"
    "    command, route, score, parse_confidence and decision.";

// The flags must match the function's parameters, because as_method casts the type away and the
// compiler cannot check it.
PyMethodDef kMethods[] = {
    {"decide", as_method<decide>(), METH_FASTCALL | METH_KEYWORDS, kDecideDoc},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "corvane.guard", "The guard's decision for a command line.",
    sizeof(ModuleState),   kMethods,        nullptr,
    traverse_module,       clear_module,    free_module,
};

}  // namespace

// Errors drop the module through its Ref, which also releases any keys created so far.
PyMODINIT_FUNC PyInit_guard(void) {
  if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
    PyErr_SetString(PyExc_ImportError, "corvane.guard does not support sub-interpreters");
    return nullptr;
  }
  Ref module(PyModule_Create(&kModule));
  if (!module || !init_state(module.get())) return nullptr;
  Ref names(Py_BuildValue("[s]", "decide"));
  if (!names || PyModule_AddObjectRef(module.get(), "__all__", names.get()) < 0) return nullptr;
  // Gives the only owned reference to the import system; without release() the Ref would free the
  // module on return.
  return module.release();
}
