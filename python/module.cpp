// The extension: the `corvane` module, which converts Python arguments for the core's
// entry points and hands results back as the objects that `json.loads` makes of their JSON
// text, and its private submodule `corvane._native`, whose guard and audit parts
// `corvane.guard` and `corvane.audit` import. Its initialisation function and the
// command's corvane_main (command.cpp) are the only symbols the extension exports.
#include "convert.h"

using namespace corvane::python;

namespace {

// ---------------------------------------------------------------------------
// Functions

constexpr const char* kCommandAndContext[] = {"command", "context"};
constexpr const char* kCommandsAndContext[] = {"commands", "context"};
constexpr const char* kCommandOnly[] = {"command"};

// The numbers are required, total and positional. classify("ls") takes the fast path and leaves
// arg[1] null, while classify() fails with "missing 1 required positional argument: 'command'".
constexpr Signature kClassify{"classify", kCommandAndContext, 1, 2, 2};
constexpr Signature kClassifyBatch{"classify_batch", kCommandsAndContext, 1, 2, 2};
// With required, total and positional all 1, a second value is refused, so these two functions
// cannot be given a context.
constexpr Signature kRiskScore{"risk_score", kCommandOnly, 1, 1, 1};
constexpr Signature kRiskLevel{"risk_level", kCommandOnly, 1, 1, 1};

// The command is converted before the context, so when both are bad the error names the command.
PyObject* classify(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[2];
    if (!parse_arguments(kClassify, args, nargs, kwnames, arg)) return nullptr;
    std::string_view command;
    std::optional<corvane::ClassifyContext> context;
    if (!command_and_context(module, arg, command, context)) return nullptr;
    // pointer gives null when no context was passed, which differs from an empty dict: that yields
    // a context with its fields absent and the shell set to Bash.
    return loads_json_of(corvane::classify(command, pointer(context)));
  });
}

PyObject* classify_batch(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                         PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[2];
    if (!parse_arguments(kClassifyBatch, args, nargs, kwnames, arg)) return nullptr;
    // Must outlive commands, whose views point into the strings this tuple holds.
    Ref holder;
    std::vector<std::string_view> commands;
    // One item that is not a str fails the whole call before any command is classified; no partial
    // list is returned.
    if (!command_texts("commands", arg[0], holder, commands)) return nullptr;
    std::optional<corvane::ClassifyContext> context;
    if (!classify_context(module, "context", arg[1], context)) return nullptr;
    const std::vector<corvane::AnalysisResult> results =
        corvane::classify_batch(commands, pointer(context));
    // The vector is passed as a span to pick the write_json overload for a list of results.
    return loads_json_of(std::span<const corvane::AnalysisResult>(results));
  });
}

// The module is left unnamed because only a context needs the keys in its state.
PyObject* risk_score(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[1];
    if (!parse_arguments(kRiskScore, args, nargs, kwnames, arg)) return nullptr;
    const std::optional<std::string_view> command = command_text("command", arg[0]);
    if (!command) return nullptr;
    // Returned directly as an int, without the JSON step the dict results go through.
    return PyLong_FromLong(corvane::risk_score(*command));
  });
}

PyObject* risk_level(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[1];
    if (!parse_arguments(kRiskLevel, args, nargs, kwnames, arg)) return nullptr;
    const std::optional<std::string_view> command = command_text("command", arg[0]);
    if (!command) return nullptr;
    const std::string_view level = corvane::name(corvane::risk_level(*command));
    // Built from pointer and length, since a string_view need not end in a null character.
    return PyUnicode_FromStringAndSize(level.data(), static_cast<Py_ssize_t>(level.size()));
  });
}

// ---------------------------------------------------------------------------
// Module definition

constexpr char kClassifyDoc[] =
    "classify(command, context=None)\n--\n\n"
    "Classify a shell command and return a rich analysis dict.\n\n"
    "Args:\n"
    "    command: The shell command string to analyze.\n"
    "    context: Optional dict with keys: cwd, project_root, home_dir, protected_paths, shell.\n\n"
    "Returns:\n"
    "    A dict containing score, level, risk_factors, pipeline_flow, etc.";
constexpr char kRiskScoreDoc[] =
    "risk_score(command)\n--\n\n"
    "Return just the numeric risk score (0-100) for a command.";
constexpr char kRiskLevelDoc[] =
    "risk_level(command)\n--\n\n"
    "Return the risk level as a string: \"safe\", \"caution\", \"danger\", or \"critical\".";
constexpr char kClassifyBatchDoc[] =
    "classify_batch(commands, context=None)\n--\n\n"
    "Classify multiple commands in batch.\n\n"
    "Args:\n"
    "    commands: A list of shell command strings.\n"
    "    context: Optional dict with context (same as classify).\n\n"
    "Returns:\n"
    "    A list of analysis dicts.";

// add_all also reads this table, so an entry added here is exported through __all__ as well. The
// null entry ends both the interpreter's walk and that loop.
PyMethodDef kMethods[] = {
    {"classify", as_method<classify>(), METH_FASTCALL | METH_KEYWORDS, kClassifyDoc},
    {"risk_score", as_method<risk_score>(), METH_FASTCALL | METH_KEYWORDS, kRiskScoreDoc},
    {"risk_level", as_method<risk_level>(), METH_FASTCALL | METH_KEYWORDS, kRiskLevelDoc},
    {"classify_batch", as_method<classify_batch>(), METH_FASTCALL | METH_KEYWORDS,
     kClassifyBatchDoc},
    {nullptr, nullptr, 0, nullptr},
};

// A positive m_size gives each module object its own keys, and the last three functions visit and
// release them. The null before those is the slot list, which must be empty for a module made with
// PyModule_Create.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "corvane",    "Python module definition for corvane.",
    sizeof(ModuleState),   kMethods,     nullptr,
    traverse_module,       clear_module, free_module,
};

// Builds __all__ from the method table in its order. __version__ and _native are not in the table,
// so a star import leaves them out.
bool add_all(PyObject* module) {
  Ref names(PyList_New(0));
  if (!names) return false;
  for (const PyMethodDef* m = kMethods; m->ml_name != nullptr; ++m) {
    Ref name(PyUnicode_FromString(m->ml_name));
    if (!name || PyList_Append(names.get(), name.get()) < 0) return false;
  }
  return PyModule_AddObjectRef(module, "__all__", names.get()) == 0;
}

// Has no method table: what the module offers is put in by add_guard and add_audit.
PyModuleDef kNativeModule = {
    PyModuleDef_HEAD_INIT, "corvane._native", "The guard and audit parts of corvane.",
    sizeof(ModuleState),   nullptr,           nullptr,
    traverse_module,       clear_module,      free_module,
};

// corvane._native, as a submodule of `corvane` already imported.
bool add_native(PyObject* module) {
  Ref native(PyModule_Create(&kNativeModule));
  // The keys are created before the parts are added, and the chain stops at the first failure with
  // its exception set.
  if (!native || !init_state(native.get()) || !add_guard(native.get()) ||
      !add_audit(native.get())) {
    return false;
  }
  // The entry in sys.modules lets "import corvane._native" succeed without a file of that name,
  // and the attribute makes it reachable from the parent. Both calls take their own reference, so
  // the local Ref can drop its one.
  return PyDict_SetItemString(PyImport_GetModuleDict(), "corvane._native", native.get()) == 0 &&
         PyModule_AddObjectRef(module, "_native", native.get()) == 0;
}

}  // namespace

// The module serves the main interpreter only: the extension is initialised again for
// each interpreter, so a sub-interpreter's import is refused here.
PyMODINIT_FUNC PyInit_corvane(void) {
  if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
    PyErr_SetString(PyExc_ImportError, "corvane does not support sub-interpreters");
    return nullptr;
  }
  Ref module(PyModule_Create(&kModule));
  // add_native comes last because it is the step that writes outside the new module: if an earlier
  // step fails, sys.modules has gained no "corvane._native" entry.
  if (!module || !init_state(module.get()) || !add_all(module.get()) ||
      PyModule_AddStringConstant(module.get(), "__version__", CORVANE_VERSION) < 0 ||
      !add_native(module.get())) {
    return nullptr;
  }
  return module.release();
}
