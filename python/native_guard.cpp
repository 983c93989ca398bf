// corvane.guard's part of corvane._native: the guard's decision for a command line.
#include "convert.h"
#include "corvane/guard.h"

using namespace corvane::python;

namespace {

// The order fixes the indexes in decide(): command and context come first because
// command_and_context() is handed the start of the array, and the thresholds are arg[2] to arg[4].
constexpr const char* kDecideNames[] = {"command", "context", "deny_at", "ask_at", "allow_below"};
constexpr Signature kDecide{"decide", kDecideNames, 1, 5, 2};

// As a module function it gets the module as its first argument, so it needs no defining class to
// read the context. The interpreter's lock stays held throughout, unlike in Summary.add_log.
PyObject* decide(PyObject* module, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[5];
    if (!parse_arguments(kDecide, args, nargs, kwnames, arg)) return nullptr;
    std::string_view command;
    std::optional<corvane::ClassifyContext> context;
    if (!command_and_context(module, arg, command, context)) return nullptr;
    corvane::GuardPolicy policy;
    // The first threshold that cannot be converted ends the call, before anything is judged.
    if (!threshold("deny_at", arg[2], policy.deny_at) ||
        !threshold("ask_at", arg[3], policy.ask_at) ||
        !threshold("allow_below", arg[4], policy.allow_below)) {
      return nullptr;
    }
    return loads_json_of(corvane::guard(command, pointer(context), policy));
  });
}

// The defaults in the signature are only shown by Python, which does not fill in omitted arguments
// from them.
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

PyMethodDef kMethods[] = {
    {"decide", as_method<decide>(), METH_FASTCALL | METH_KEYWORDS, kDecideDoc},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// On failure it returns false with the Python exception still set for the caller.
bool corvane::python::add_guard(PyObject* native) {
  return PyModule_AddFunctions(native, kMethods) == 0;
}
