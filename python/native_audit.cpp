// corvane.audit's part of corvane._native: audit summaries that add results, merge with
// each other and render as `corvane audit` does; they pickle, so that partial summaries
// can be made on other processes or machines.
#include "convert.h"
#include "corvane/audit.h"

using namespace corvane::python;

namespace {

// The Python instance is its header followed by one owned pointer to a C++ summary on the heap.
// tp_alloc zero-fills the object, so the pointer is null until wrap() sets it, and
// summary_dealloc() deletes it, null or not.
struct SummaryObject {
  PyObject ob_base;
  corvane::AuditSummary* summary;
};

// Does no type check: the caller must know that `self` is a Summary which wrap() has finished.
// summary_merge() and summary_compare() compare the types before they use it on their second
// operand.
corvane::AuditSummary& summary_of(PyObject* self) {
  return *reinterpret_cast<SummaryObject*>(self)->summary;
}

// A new Summary of `type` holding `summary`.
PyObject* wrap(PyTypeObject* type, corvane::AuditSummary&& summary) {
  Ref object(type->tp_alloc(type, 0));
  if (!object) return nullptr;
  // If the allocation throws here, `object` still owns the instance and its null pointer, so
  // dropping it deletes nothing and the exception goes on to the caller's guarded().
  reinterpret_cast<SummaryObject*>(object.get())->summary =
      new corvane::AuditSummary(std::move(summary));
  return object.release();
}

// Works because add_audit() creates the type with PyType_FromModuleAndSpec, which ties it to the
// native module. The reference returned is borrowed, so the caller must not release it.
PyObject* module_of(PyTypeObject* defining_class) {
  return PyType_GetModule(defining_class);
}

// ---------------------------------------------------------------------------
// A result of classify() as the summary needs it

bool result_member(PyObject* result, const char* key, Ref& value) {
  // Two failures are kept apart: lookup() returning false is an error already raised, while true
  // with an empty `value` means that the key is absent, which becomes a ValueError naming the key.
  Ref name(PyUnicode_FromString(key));
  if (!name || !lookup(result, name.get(), value)) return false;
  if (value) return true;
  PyErr_Format(PyExc_ValueError, "argument 'result': has no '%s'", key);
  return false;
}

// The text is copied into `out` while `holder` keeps the Python object alive, so `out` stays valid
// after the result dict changes or goes away.
bool result_text(PyObject* result, const char* key, Ref& holder, std::string& out) {
  if (!result_member(result, key, holder)) return false;
  const std::optional<std::string_view> text = command_text("result", holder.get());
  if (!text) return false;
  out = *text;
  return true;
}

bool risk_factors(PyObject* result, std::vector<corvane::RiskFactor>& out) {
  Ref list;
  if (!result_member(result, "risk_factors", list)) return false;
  if (!PyList_Check(list.get())) {
    raise_cannot_convert("result", list.get(), "list");
    return false;
  }
  // The tuple is a snapshot holding its own references, so the size and the borrowed items in the
  // loop stay valid even if the caller's list is changed meanwhile.
  Ref items(PySequence_Tuple(list.get()));
  if (!items) return false;
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(items.get()); ++i) {
    corvane::RiskFactor factor{};
    if (!enum_value("result", PyTuple_GET_ITEM(items.get(), i), corvane::kRiskFactorNames,
                    factor)) {
      return false;
    }
    // Factors are appended, so `out` must come in empty, and a bad item partway leaves the earlier
    // ones in it. summary_add() passes a new result and drops it on failure.
    out.push_back(factor);
  }
  return true;
}

// Reads back the dict form of a result, accepting dict subclasses. Just the six members named here
// are looked at; other keys are ignored. When it returns false, `out` may be partly filled and
// must not be used.
bool analysis_of(PyObject* result, corvane::AnalysisResult& out) {
  if (!PyDict_Check(result)) {
    raise_cannot_convert("result", result, "dict");
    return false;
  }
  Ref score, level, quick, command, reason;
  std::uint64_t number = 0;
  if (!result_member(result, "score", score) || !unsigned_value("result", score.get(), number)) {
    return false;
  }
  // Has to come before the narrowing cast: 256 would become 0 in eight bits and pass for the
  // lowest score. Both 0 and 100 are accepted.
  if (number > 100) {
    PyErr_SetString(PyExc_ValueError, "argument 'result': a score is from 0 to 100");
    return false;
  }
  out.score = static_cast<std::uint8_t>(number);
  // The chain stops at the first member that is absent or cannot be converted, so the exception
  // reported is about that member and no later call runs with it set.
  return result_member(result, "level", level) &&
         enum_value("result", level.get(), corvane::kRiskLevelNames, out.level) &&
         result_member(result, "quick_decision", quick) &&
         enum_value("result", quick.get(), corvane::kQuickDecisionNames, out.quick_decision) &&
         result_text(result, "command", command, out.command) &&
         result_text(result, "reason", reason, out.reason) &&
         risk_factors(result, out.risk_factors);
}

// ---------------------------------------------------------------------------
// Judged lines as columns

template <typename Make>
PyObject* column(const std::vector<corvane::AuditedLine>& lines, Make make) {
  // The list starts with its full length and null slots. Returning early is fine, since releasing
  // a partly filled list skips the slots still null.
  Ref list(PyList_New(static_cast<Py_ssize_t>(lines.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PyObject* item = make(lines[i]);
    if (item == nullptr) return nullptr;
    // PyList_SET_ITEM takes over the reference to `item`, so there is nothing to release here.
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

// Used as the `make` of one column, so that column is a list of lists, one per judged line. A line
// without factors gives an empty list, not None, which keeps the rows aligned.
PyObject* factor_list(const corvane::AuditedLine& line) {
  Ref list(PyList_New(static_cast<Py_ssize_t>(line.risk_factors.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < line.risk_factors.size(); ++i) {
    PyObject* item = text_object(corvane::name(line.risk_factors[i]));
    if (item == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
  }
  return list.release();
}

// Takes ownership of `owned`, which may be null: a column that failed to build then gives false
// with its exception still set. The dict takes a reference of its own, and `value` drops this one.
bool set_column(PyObject* dict, const char* key, PyObject* owned) {
  Ref value(owned);
  return value && PyDict_SetItemString(dict, key, value.get()) == 0;
}

// Each column walks the same vector in the same order, so index i means the same line in all of
// them and their lengths agree. The first column that fails ends the chain, and the partly filled
// dict is dropped.
PyObject* columns_of(const std::vector<corvane::AuditedLine>& lines) {
  using L = corvane::AuditedLine;
  Ref dict(PyDict_New());
  if (!dict) return nullptr;
  const bool made =
      set_column(dict.get(), "line",
                 column(lines, [](const L& l) { return PyLong_FromUnsignedLongLong(l.line); })) &&
      set_column(dict.get(), "command",
                 column(lines, [](const L& l) { return text_object(l.command); })) &&
      set_column(dict.get(), "score",
                 column(lines, [](const L& l) { return PyLong_FromLong(l.score); })) &&
      set_column(dict.get(), "level",
                 column(lines, [](const L& l) { return text_object(corvane::name(l.level)); })) &&
      set_column(
          dict.get(), "quick_decision",
          column(lines, [](const L& l) { return text_object(corvane::name(l.quick_decision)); })) &&
      set_column(
          dict.get(), "decision",
          column(lines, [](const L& l) { return text_object(corvane::name(l.decision)); })) &&
      set_column(dict.get(), "reason",
                 column(lines, [](const L& l) { return text_object(l.reason); })) &&
      set_column(dict.get(), "risk_factors", column(lines, factor_list)) &&
      set_column(dict.get(), "parse_confidence", column(lines, [](const L& l) {
                   return text_object(corvane::name(l.parse_confidence));
                 }));
  return made ? dict.release() : nullptr;
}

// ---------------------------------------------------------------------------
// Summary

PyObject* summary_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  static const char* names[] = {"top", nullptr};
  Py_ssize_t top = 10;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|n:Summary", const_cast<char**>(names), &top)) {
    return nullptr;
  }
  // The sign is tested first, so the cast only sees values from 0 up. Zero is accepted.
  if (top < 0 || static_cast<std::size_t>(top) > corvane::kMaxTop) {
    PyErr_Format(PyExc_ValueError, "argument 'top': must be from 0 to %zu", corvane::kMaxTop);
    return nullptr;
  }
  return guarded([&] { return wrap(type, corvane::AuditSummary(static_cast<std::size_t>(top))); });
}

// The type is read before tp_free, because `self` is gone afterwards. Instances of a heap type
// hold a reference to their type, taken by tp_alloc, and the last line gives it back; without it
// the type's count would grow with every summary.
void summary_dealloc(PyObject* self) {
  PyTypeObject* type = Py_TYPE(self);
  delete reinterpret_cast<SummaryObject*>(self)->summary;
  type->tp_free(self);
  Py_DECREF(type);
}

// The order of the names is the order of `arg` in summary_add(), so moving one means changing the
// indexes there. The numbers agree with the doc text: three arguments required, four in all, one
// by position.
constexpr const char* kAddNames[] = {"result", "source", "line", "decision"};
constexpr Signature kAdd{"add", kAddNames, 3, 4, 1};

// Converts every argument before it touches the summary, so a call with a bad result, source, line
// or decision raises and leaves the counts as they were.
PyObject* summary_add(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[4];
    if (!parse_arguments(kAdd, args, nargs, kwnames, arg)) return nullptr;
    corvane::AnalysisResult result;
    if (!analysis_of(arg[0], result)) return nullptr;
    const std::optional<std::string_view> source = command_text("source", arg[1]);
    std::uint64_t line = 0;
    if (!source || !unsigned_value("line", arg[2], line)) return nullptr;
    std::optional<corvane::GuardDecision> decision;
    // An omitted decision arrives as a null pointer and an explicit None as Py_None; both leave
    // `decision` empty, which is not the same as the decision named "none".
    if (arg[3] != nullptr && arg[3] != Py_None) {
      corvane::GuardDecision value{};
      if (!enum_value("decision", arg[3], corvane::kGuardDecisionNames, value)) return nullptr;
      decision = value;
    }
    summary_of(self).add_source(*source, std::nullopt);
    summary_of(self).add(*source, line, result, decision);
    Py_RETURN_NONE;
  });
}

// As with kAddNames, the positions here are the indexes into `arg` in summary_add_log(): "form" is
// arg[3] and "columns" is arg[8].
constexpr const char* kAddLogNames[] = {"data",    "source", "first_line",  "form",   "context",
                                        "deny_at", "ask_at", "allow_below", "columns"};
constexpr Signature kAddLog{"add_log", kAddLogNames, 2, 9, 1};

// Leaves `form` empty when the argument is omitted or "auto", so audit_text() gets no fixed form.
// "auto" is tested apart because it stands for that empty value and not for a LogForm.
bool log_form(PyObject* value, std::optional<corvane::LogForm>& form) {
  if (value == nullptr) return true;
  if (lenient_text(value) == "auto") return true;
  corvane::LogForm named{};
  if (!enum_value("form", value, corvane::kLogFormNames, named)) return false;
  form = named;
  return true;
}

// Takes the defining class because a method's `self` is the summary, not the module, and
// classify_context() needs the module. METH_METHOD in the method table is what makes Python pass
// it.
PyObject* summary_add_log(PyObject* self, PyTypeObject* defining_class, PyObject* const* args,
                          Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[9];
    if (!parse_arguments(kAddLog, args, nargs, kwnames, arg)) return nullptr;
    const std::optional<std::string_view> data = bytes_argument("data", arg[0]);
    const std::optional<std::string_view> source = command_text("source", arg[1]);
    std::uint64_t first_line = 1;
    std::optional<corvane::LogForm> form;
    std::optional<corvane::ClassifyContext> context;
    corvane::GuardPolicy policy;
    bool columns = false;
    // All nine arguments are converted while the lock is held, since converting works on Python
    // objects. An omitted first_line skips its conversion and keeps the 1 set above.
    if (!data || !source || (arg[2] && !unsigned_value("first_line", arg[2], first_line)) ||
        !log_form(arg[3], form) ||
        !classify_context(module_of(defining_class), "context", arg[4], context) ||
        !threshold("deny_at", arg[5], policy.deny_at) ||
        !threshold("ask_at", arg[6], policy.ask_at) ||
        !threshold("allow_below", arg[7], policy.allow_below) || !flag(arg[8], columns)) {
      return nullptr;
    }
    // The bytes cannot change while the interpreter runs other threads; the summary can,
    // so the lines go to a summary of their own, merged once the lock is back.
    const std::string name(*source);
    // Made with the same top_n as the target, the condition that summary_merge() also sets for two
    // summaries.
    corvane::AuditSummary part(summary_of(self).top_n());
    std::vector<corvane::AuditedLine> judged;
    // No Python object may be created, changed or released until the lock is taken again. The call
    // below writes only to `part` and `judged`, which no other thread can reach.
    Py_BEGIN_ALLOW_THREADS;
    corvane::audit_text(*data, name, form, first_line, pointer(context), policy, part,
                        columns ? &judged : nullptr);
    Py_END_ALLOW_THREADS;
    // Two threads may add logs to one summary at once: each judges into its own `part`, and the
    // merges run one after the other under the lock.
    summary_of(self).merge(part);
    if (!columns) Py_RETURN_NONE;
    return columns_of(judged);
  });
}

PyObject* summary_merge(PyObject* self, PyObject* other) {
  return guarded([&]() -> PyObject* {
    // Compares exact types, which is enough because the type cannot be subclassed. It must come
    // before summary_of(other), which would read any other object as if it were a summary.
    if (Py_TYPE(other) != Py_TYPE(self)) {
      raise_cannot_convert("other", other, "Summary");
      return nullptr;
    }
    // Merging a summary of top=10 with one of top=5 raises ValueError and does not pick one of the
    // two sizes.
    if (summary_of(self).top_n() != summary_of(other).top_n()) {
      PyErr_SetString(PyExc_ValueError, "summaries keeping a different number of lines (top)");
      return nullptr;
    }
    // Works on a copy, so neither operand changes; add() and add_log(), in contrast, change the
    // summary they are called on.
    corvane::AuditSummary merged = summary_of(self);
    merged.merge(summary_of(other));
    return wrap(Py_TYPE(self), std::move(merged));
  });
}

PyObject* summary_json(PyObject* self, PyObject*) {
  return guarded([&] { return text_object(summary_of(self).json()); });
}

constexpr const char* kTextNames[] = {"colour"};
constexpr Signature kText{"text", kTextNames, 0, 1, 0};

PyObject* summary_text(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return guarded([&]() -> PyObject* {
    PyObject* arg[1];
    bool colour = false;
    if (!parse_arguments(kText, args, nargs, kwnames, arg) || !flag(arg[0], colour)) {
      return nullptr;
    }
    return text_object(summary_of(self).readable(colour));
  });
}

// The length is passed explicitly, so a zero byte in the state does not cut it short.
PyObject* summary_state(PyObject* self, PyObject*) {
  return guarded([&] {
    const std::string state = summary_of(self).state();
    return PyBytes_FromStringAndSize(state.data(), static_cast<Py_ssize_t>(state.size()));
  });
}

// METH_CLASS makes the first argument the class itself, which wrap() needs to allocate the
// instance. A wrong argument type fails in bytes_argument(), while bytes that are not a state give
// an empty optional and the ValueError below.
PyObject* summary_from_state(PyObject* type, PyObject* data) {
  return guarded([&]() -> PyObject* {
    const std::optional<std::string_view> state = bytes_argument("data", data);
    if (!state) return nullptr;
    std::optional<corvane::AuditSummary> summary = corvane::AuditSummary::from_state(*state);
    if (!summary) {
      PyErr_SetString(PyExc_ValueError, "not the state of an audit summary");
      return nullptr;
    }
    return wrap(reinterpret_cast<PyTypeObject*>(type), std::move(*summary));
  });
}

// Gives pickle a callable and its arguments: from_state bound to the class, and a one-element
// tuple with the state. Unpickling therefore calls Summary.from_state(state) and passes through
// its check. Py_BuildValue takes references of its own, so both Refs may drop theirs.
PyObject* summary_reduce(PyObject* self, PyObject*) {
  Ref state(summary_state(self, nullptr));
  if (!state) return nullptr;
  Ref restore(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(self)), "from_state"));
  if (!restore) return nullptr;
  return Py_BuildValue("(O(O))", restore.get(), state.get());
}

PyObject* summary_compare(PyObject* self, PyObject* other, int op) {
  // NotImplemented, unlike False, lets Python try the other operand. With a foreign type, == and
  // != then fall back to identity, and an ordering such as < raises TypeError.
  if ((op != Py_EQ && op != Py_NE) || Py_TYPE(other) != Py_TYPE(self)) Py_RETURN_NOTIMPLEMENTED;
  const bool equal = summary_of(self) == summary_of(other);
  // One comparison serves both operators: for unequal summaries under !=, `equal` is false and so
  // is op == Py_EQ, and false == false gives True.
  return PyBool_FromLong(equal == (op == Py_EQ));
}

PyObject* summary_repr(PyObject* self) {
  const corvane::AuditSummary& summary = summary_of(self);
  // The cast matters because variable arguments are not converted to fit the format: %llu needs
  // exactly an unsigned long long.
  return PyUnicode_FromFormat("<corvane.audit.Summary: %llu lines, top=%zu>",
                              static_cast<unsigned long long>(summary.lines()), summary.top_n());
}

PyObject* get_top(PyObject* self, void*) {
  return PyLong_FromSize_t(summary_of(self).top_n());
}
PyObject* get_lines(PyObject* self, void*) {
  return PyLong_FromUnsignedLongLong(summary_of(self).lines());
}
PyObject* get_classified(PyObject* self, void*) {
  return PyLong_FromUnsignedLongLong(summary_of(self).classified());
}
PyObject* get_exit_status(PyObject* self, void*) {
  return PyLong_FromLong(summary_of(self).exit_status());
}

// The flags of each entry must match the parameters of its function, as Python calls through them
// without checking. In the doc strings, the part before "--" is what Python shows as the
// signature, so it has to follow the argument tables by hand.
PyMethodDef kSummaryMethods[] = {
    {"add", as_method<summary_add>(), METH_FASTCALL | METH_KEYWORDS,
     "add($self, result, *, source, line, decision=None)\n--\n\n"
     "Adds a result of corvane.classify or classify_batch for `line` of `source`; the\n"
     "guard's `decision` (\"allow\", \"none\", \"ask\" or \"deny\") is counted when given."},
    {"add_log", as_method<summary_add_log>(), METH_METHOD | METH_FASTCALL | METH_KEYWORDS,
     "add_log($self, data, *, source, first_line=1, form='auto', context=None, deny_at=81, "
     "ask_at=101, allow_below=21, columns=False)\n--\n\n"
     "Judges the lines of a log as `corvane audit` does and adds them.\n\n"
     "Args:\n"
     "    data: Bytes holding whole lines of the log `source`, the first being line\n"
     "        `first_line`. A line ends at \"\\n\" (one \"\\r\" before it is dropped).\n"
     "    form: \"lines\", \"jsonl\" (a \"command\" field per line) or \"auto\": JSON lines\n"
     "        when the first non-blank line is a JSON object. Give the file's own form\n"
     "        for a piece that is not the start of its file.\n"
     "    context, deny_at, ask_at, allow_below: as for corvane.guard.decide.\n"
     "    columns: Also return the judged lines as a dict of equal-length lists.\n\n"
     "The interpreter's lock is released while the lines are judged."},
    {"merge", summary_merge, METH_O,
     "merge($self, other, /)\n--\n\nA new summary holding both; the order of merging never "
     "matters."},
    {"json", summary_json, METH_NOARGS,
     "json($self, /)\n--\n\nThe summary as one JSON object on one line, as `corvane audit "
     "--json`."},
    {"text", as_method<summary_text>(), METH_FASTCALL | METH_KEYWORDS,
     "text($self, *, colour=False)\n--\n\nThe summary as `corvane audit` prints it."},
    {"state", summary_state, METH_NOARGS,
     "state($self, /)\n--\n\nEverything the summary holds, as bytes for Summary.from_state."},
    {"from_state", summary_from_state, METH_O | METH_CLASS,
     "from_state($type, data, /)\n--\n\nThe summary whose state() is `data`; ValueError for "
     "anything "
     "else."},
    {"__reduce__", summary_reduce, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The null setters make these attributes read-only. Each getter asks the summary again, so a value
// read after add() or merge() is current.
PyGetSetDef kSummaryGetters[] = {
    {"top", get_top, nullptr, "The number of highest-scored lines kept.", nullptr},
    {"lines", get_lines, nullptr, "Lines read: classified, skipped and blank.", nullptr},
    {"classified", get_classified, nullptr, "Lines classified.", nullptr},
    {"exit_status", get_exit_status, nullptr,
     "0, 1 or 2: the strictest quick decision among the lines, as `corvane audit` exits.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr char kSummaryDoc[] =
    "Summary(top=10)\n--\n\n"
    "An audit summary: counts by level, quick decision and guard decision, every risk\n"
    "factor's count, and the `top` highest-scored lines with their source and line.\n"
    "Summaries of any split of the data merge into the same summary.";

// With a comparison slot and no hash slot, Python makes instances unhashable, so a summary, which
// can change, cannot be a dict key or a set member.
PyType_Slot kSummarySlots[] = {
    {Py_tp_new, reinterpret_cast<void*>(summary_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(summary_dealloc)},
    {Py_tp_methods, kSummaryMethods},
    {Py_tp_getset, kSummaryGetters},
    {Py_tp_richcompare, reinterpret_cast<void*>(summary_compare)},
    {Py_tp_repr, reinterpret_cast<void*>(summary_repr)},
    {Py_tp_doc, const_cast<char*>(kSummaryDoc)},
    {0, nullptr},
};

// The dotted name sets __module__ to corvane.audit, and pickle looks the class up there, so that
// module must expose it as Summary. Leaving out Py_TPFLAGS_BASETYPE forbids subclasses, on which
// the exact type checks rely. Instances hold no Python references, so they need no garbage
// collector support.
PyType_Spec kSummarySpec = {
    "corvane.audit.Summary",
    sizeof(SummaryObject),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
    kSummarySlots,
};

// ---------------------------------------------------------------------------
// Module

PyObject* detect_form(PyObject*, PyObject* line) {
  // Sees just the one line it is given, so the caller has to skip blank lines. The line end is
  // taken off first, so a line can be passed as read from the file.
  return guarded([&]() -> PyObject* {
    const std::optional<std::string_view> text = bytes_argument("line", line);
    if (!text) return nullptr;
    return text_object(corvane::name(corvane::detect_form(corvane::without_line_end(*text))));
  });
}

// Python keeps pointers into this table for as long as the functions exist, so it must have static
// lifetime.
PyMethodDef kMethods[] = {
    {"detect_form", detect_form, METH_O,
     "detect_form(line, /)\n--\n\n"
     "\"jsonl\" when `line` (bytes: the first non-blank line of a log) is a JSON object,\n"
     "else \"lines\": the form `corvane audit` takes for that log."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// Returns false with a Python exception set. PyModule_AddObjectRef takes a reference of its own,
// so `type` can release the one from its creation on success and on failure alike.
bool corvane::python::add_audit(PyObject* native) {
  if (PyModule_AddFunctions(native, kMethods) < 0) return false;
  Ref type(PyType_FromModuleAndSpec(native, &kSummarySpec, nullptr));
  return type && PyModule_AddObjectRef(native, "Summary", type.get()) == 0;
}
