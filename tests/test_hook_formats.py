"""`corvane hook` in every agent's format: recorded events, answers, malformed input, the log."""

import json
import os
import subprocess

import pytest
from conftest import CORVANE, EVENTS, hook

FORMATS = ["claude", "codex", "gemini", "cursor", "copilot", "plain"]
CANNOT_JUDGE = "corvane: cannot judge this command: "


def recorded(name: str) -> bytes:
    return (EVENTS / f"{name}.json").read_bytes()


def decision_and_reason(form: str, done) -> tuple[str | None, str | None]:
    """The answer's decision and reason in the format's own shape; (None, None) for none."""
    assert done.returncode == 0, done.stderr
    if not done.stdout:
        assert form != "plain", "the plain form always answers"
        return None, None
    assert done.stdout.count(b"\n") == 1
    answer = json.loads(done.stdout)
    if form in ("claude", "codex"):
        (output,) = answer.values()
        assert list(answer) == ["hookSpecificOutput"]
        assert output["hookEventName"] == "PreToolUse"
        return output["permissionDecision"], output["permissionDecisionReason"]
    if form == "gemini":
        assert list(answer) == ["decision", "reason"]
        return answer["decision"], answer["reason"]
    if form == "cursor":
        assert list(answer) == ["permission", "user_message", "agent_message"]
        assert answer["user_message"] == answer["agent_message"]
        return answer["permission"], answer["user_message"]
    if form == "copilot":
        assert list(answer) == ["permissionDecision", "permissionDecisionReason"]
        return answer["permissionDecision"], answer["permissionDecisionReason"]
    assert list(answer) == ["decision", "reason", "score"]
    return answer["decision"], answer["reason"]


# Every recorded event, with the answer of its format by default. Codex takes only deny.
RECORDED = [
    ("claude", "claude_bash_delete_root", "deny"),
    ("claude", "claude_bash_list", "allow"),
    ("claude", "claude_bash_commit", None),
    ("claude", "claude_read_file", None),
    ("claude", "claude_post_tool_use", None),
    ("codex", "codex_shell_delete_root", "deny"),
    ("codex", "codex_shell_list", None),
    ("codex", "codex_shell_commit_argv", None),
    ("gemini", "gemini_shell_pipe_to_shell", "deny"),
    ("gemini", "gemini_shell_list", "allow"),
    ("gemini", "gemini_shell_commit", None),
    ("gemini", "gemini_read_file", None),
    ("cursor", "cursor_shell_exfiltrate_key", "deny"),
    ("cursor", "cursor_shell_list", "allow"),
    ("cursor", "cursor_shell_commit", None),
    ("copilot", "copilot_bash_delete_root", "deny"),
    ("copilot", "copilot_bash_list", "allow"),
    ("copilot", "copilot_bash_commit", None),
    ("copilot", "copilot_view_file", None),
    ("plain", "plain_pipe_to_shell", "deny"),
    ("plain", "plain_list", "allow"),
    ("plain", "plain_commit", "none"),
]


@pytest.mark.parametrize("form,event,decision", RECORDED, ids=[r[1] for r in RECORDED])
def test_recorded_events_answer_in_their_format(form, event, decision):
    got, reason = decision_and_reason(form, hook(recorded(event), "--format", form))
    assert got == decision
    if reason is not None:
        assert reason.startswith("corvane: ") and "cannot judge" not in reason


@pytest.mark.parametrize("form,event,decision", RECORDED, ids=[r[1] for r in RECORDED])
def test_auto_recognises_each_format(form, event, decision):
    # Codex events are shaped like Claude Code's: auto answers them the Claude way.
    expected_form = "claude" if form == "codex" else form
    auto = hook(recorded(event), "--format", "auto")
    named = hook(recorded(event), "--format", expected_form)
    assert auto.returncode == 0 and auto.stdout == named.stdout


@pytest.mark.parametrize(
    "form,event",
    [("claude", "claude_bash_commit"), ("gemini", "gemini_shell_commit"),
     ("cursor", "cursor_shell_commit"), ("copilot", "copilot_bash_commit"),
     ("codex", "codex_shell_commit_argv"), ("plain", "plain_commit")],
)
def test_ask_threshold_in_every_format(form, event):
    got, _ = decision_and_reason(form, hook(recorded(event), "--format", form, "--ask-at", "21"))
    # Codex has no prompt of its own: what must not run unasked is denied.
    assert got == ("deny" if form == "codex" else "ask")


def test_gemini_runs_the_command_in_dir_path_relative_to_cwd(tmp_path):
    log = tmp_path / "decisions.jsonl"
    event = json.loads(recorded("gemini_shell_list"))
    hook(json.dumps(event).encode(), "--format", "gemini", "--log", str(log))
    event["tool_input"]["dir_path"] = "/srv/other"
    hook(json.dumps(event).encode(), "--format", "gemini", "--log", str(log))
    del event["tool_input"]["dir_path"]
    hook(json.dumps(event).encode(), "--format", "gemini", "--log", str(log))
    cwds = [json.loads(line)["cwd"] for line in log.read_text().splitlines()]
    assert cwds == ["/home/dev/app/src", "/srv/other", "/home/dev/app"]


def test_codex_argument_vector_is_judged_as_one_line(tmp_path):
    log = tmp_path / "decisions.jsonl"
    event = json.loads(recorded("codex_shell_commit_argv"))
    for argv in (["rm", "-rf", "/", "--no-preserve-root"], ["echo", "it's $HOME", ""]):
        event["tool_input"]["command"] = argv
        got, _ = decision_and_reason("codex", hook(json.dumps(event).encode(), "--format",
                                                   "codex", "--log", str(log)))
        assert got == ("deny" if argv[0] == "rm" else None)
    commands = [json.loads(line)["command"] for line in log.read_text().splitlines()]
    assert commands == ["rm -rf / --no-preserve-root", "echo 'it'\"'\"'s $HOME' ''"]


def with_fields(name: str, **fields) -> bytes:
    event = json.loads(recorded(name))
    event.update(fields)
    return json.dumps(event).encode()


def with_input(name: str, key: str, **fields) -> bytes:
    event = json.loads(recorded(name))
    event[key] = {**event[key], **fields} if isinstance(event[key], dict) else fields
    return json.dumps(event).encode()


GENERIC_MALFORMED = [
    ("empty", b""),
    ("not json", b"ls -la"),
    ("truncated", b'{"command": "ls"'),
    ("not an object", b'["ls"]'),
    ("invalid UTF-8", b'{"command": "ls \xff"}'),
    ("lone surrogate", b'{"command": "ls \\udc80"}'),
    ("NUL after the value", b'{"command": "ls"}\x00{"command": 5}'),
    ("deeply nested", b"[" * 1000000 + b"]" * 1000000),
    ("deeply nested object", b'{"command": "ls", "x": ' + b"[" * 1000000),
]

SPECIFIC_MALFORMED = [
    ("claude", "no command", with_input("claude_bash_list", "tool_input", command=None)),
    ("claude", "tool name not a string", with_fields("claude_bash_list", tool_name=1)),
    ("codex", "command vector of numbers", with_input("codex_shell_list", "tool_input",
                                                      command=[1, 2])),
    ("codex", "tool input not an object", with_fields("codex_shell_list", tool_input="ls")),
    ("gemini", "dir_path not a string", with_input("gemini_shell_list", "tool_input",
                                                   dir_path=5)),
    ("gemini", "no command", with_input("gemini_shell_list", "tool_input", command=None)),
    ("gemini", "event name not a string", with_fields("gemini_shell_list", hook_event_name=[])),
    ("cursor", "command not a string", with_fields("cursor_shell_list", command=["ls"])),
    ("cursor", "cwd not a string", with_fields("cursor_shell_list", cwd=7)),
    ("copilot", "tool args not JSON", with_fields("copilot_bash_list", toolArgs="{ls")),
    ("copilot", "tool args without command", with_fields("copilot_bash_list",
                                                         toolArgs='{"cmd": "ls"}')),
    ("copilot", "tool args a number", with_fields("copilot_bash_list", toolArgs=3)),
    ("copilot", "tool name missing", json.dumps({"toolArgs": {"command": "ls"}}).encode()),
    ("plain", "command null", b'{"command": null}'),
]

MALFORMED = [(form, name, event) for form in FORMATS for name, event in GENERIC_MALFORMED]
MALFORMED += SPECIFIC_MALFORMED


@pytest.mark.parametrize("form,name,event", MALFORMED,
                         ids=[f"{m[0]}-{m[1]}" for m in MALFORMED])
def test_malformed_events_never_allow(form, name, event):
    permissive = ["--allow-below", "101", "--ask-at", "101", "--deny-at", "101"]
    for options, expected in (([], "deny" if form == "codex" else "ask"),
                              (permissive, "deny" if form == "codex" else "ask"),
                              (["--fail-closed"], "deny")):
        done = hook(event, "--format", form, *options)
        got, reason = decision_and_reason(form, done)
        assert got == expected, (name, options)
        assert reason.startswith(CANNOT_JUDGE)
        if form == "plain":
            assert json.loads(done.stdout)["score"] is None


def test_unrecognised_shape_in_auto_is_answered_plainly():
    got, reason = decision_and_reason("plain", hook(b'{"foo": 1}', "--format", "auto"))
    assert got == "ask" and reason.startswith(CANNOT_JUDGE)


def test_log_has_one_line_per_decision(tmp_path):
    log = tmp_path / "decisions.jsonl"
    for form, event in (("claude", "claude_bash_delete_root"), ("cursor", "cursor_shell_list"),
                        ("claude", "claude_read_file"), ("copilot", "copilot_bash_commit")):
        hook(recorded(event), "--format", form, "--log", str(log))
    hook(b"not json", "--format", "gemini", "--log", str(log))
    entries = [json.loads(line) for line in log.read_text().splitlines()]
    # The Read event passes untouched and is not a decision.
    assert [(e["format"], e["decision"]) for e in entries] == [
        ("claude", "deny"), ("cursor", "allow"), ("copilot", "none"), ("gemini", "ask")]
    first = entries[0]
    assert list(first) == ["time", "format", "cwd", "command", "decision", "score", "reason"]
    assert (first["cwd"], first["command"], first["score"]) == (
        "/home/dev/app", "rm -rf / --no-preserve-root", 100)
    assert first["time"].endswith("Z")
    assert (entries[3]["command"], entries[3]["score"]) == (None, None)
    assert entries[3]["reason"].startswith(CANNOT_JUDGE)


@pytest.mark.parametrize("where", ["missing/dir/decisions.jsonl", "."])
def test_a_log_that_cannot_be_written_changes_no_decision(tmp_path, where):
    for form, event in (("claude", "claude_bash_delete_root"), ("claude", "claude_bash_list"),
                        ("codex", "codex_shell_delete_root"), ("plain", "plain_commit")):
        plain = hook(recorded(event), "--format", form)
        logged = hook(recorded(event), "--format", form, "--log", str(tmp_path / where))
        assert logged.returncode == plain.returncode == 0
        assert logged.stdout == plain.stdout
        assert b"cannot write the decision log" in logged.stderr


def test_an_answer_that_cannot_be_written_blocks():
    # Standard output closed: the hook cannot answer, and says so with status 2.
    done = subprocess.run([str(CORVANE), "hook"], input=recorded("claude_bash_list"),
                          stderr=subprocess.PIPE, timeout=300, preexec_fn=lambda: os.close(1))
    assert done.returncode == 2
    assert b"cannot write the hook answer" in done.stderr


def test_bad_format_is_a_usage_error():
    done = hook(recorded("claude_bash_list"), "--format", "vim")
    assert done.returncode == 64 and done.stdout == b"" and b"usage:" in done.stderr


ALLOWED = [("claude", "claude_bash_list"), ("codex", "codex_shell_list"),
           ("gemini", "gemini_shell_list"), ("cursor", "cursor_shell_list"),
           ("copilot", "copilot_bash_list"), ("plain", "plain_list")]


@pytest.mark.parametrize("form,event", ALLOWED, ids=[a[0] for a in ALLOWED])
def test_an_allowed_event_cut_anywhere_is_never_allowed(form, event):
    data = recorded(event).rstrip()
    expected = "deny" if form == "codex" else "ask"
    for cut in range(0, len(data), 5):
        got, reason = decision_and_reason(form, hook(data[:cut], "--format", form))
        assert (got, reason[:len(CANNOT_JUDGE)]) == (expected, CANNOT_JUDGE), data[:cut]
