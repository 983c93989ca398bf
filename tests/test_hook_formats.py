"""`corvane hook` in every agent's format: each documented event shape, recorded, with the
answer expected for deny, ask, allow, no decision, another tool and malformed input; the
thresholds; the log."""

import json
import os
import shlex
import subprocess
import tomllib

import pytest
from conftest import CORVANE, EVENTS, hook

FORMATS = ["claude", "codex", "gemini", "cursor", "copilot", "plain"]
CANNOT_JUDGE = "corvane: cannot judge this command: "
CLAUDE_OUTPUT_KEYS = ["hookEventName", "permissionDecision", "permissionDecisionReason"]


def recorded(name: str) -> bytes:
    return (EVENTS / f"{name}.json").read_bytes()


def copilot_camel_case(event: bytes) -> bool:
    """A Copilot event of the camelCase shape (a hook registered as `preToolUse`)."""
    try:
        data = json.loads(event)
    except (ValueError, RecursionError):
        return False
    return isinstance(data, dict) and ("toolName" in data or "toolArgs" in data)


def claude_output(output: dict) -> tuple[str, str]:
    assert list(output) == CLAUDE_OUTPUT_KEYS
    assert output["hookEventName"] == "PreToolUse"
    return output["permissionDecision"], output["permissionDecisionReason"]


def answer_of(form: str, event: bytes, done) -> tuple[str | None, str | None]:
    """The decision and reason as the agent reads them, after checking the answer's keys:
    (None, None) for no output, ("none", None) for Cursor's answer without a decision."""
    assert done.returncode == 0, done.stderr
    if not done.stdout:
        assert form != "plain", "the plain form always answers"
        return None, None
    assert done.stdout.count(b"\n") == 1 and done.stdout.endswith(b"\n")
    answer = json.loads(done.stdout)
    if form in ("claude", "codex"):
        assert list(answer) == ["hookSpecificOutput"]
        return claude_output(answer["hookSpecificOutput"])
    if form == "gemini":
        # Gemini's prompt shows systemMessage, not reason: ask and deny carry both.
        if answer["decision"] in ("ask", "deny"):
            assert list(answer) == ["decision", "reason", "systemMessage"]
            assert answer["systemMessage"] == answer["reason"]
        else:
            assert list(answer) == ["decision", "reason"]
        return answer["decision"], answer["reason"]
    if form == "cursor":
        if answer == {}:
            return "none", None
        assert list(answer) == ["permission", "user_message", "agent_message"]
        assert answer["user_message"] == answer["agent_message"]
        return answer["permission"], answer["user_message"]
    if form == "copilot":
        flat = answer["permissionDecision"], answer["permissionDecisionReason"]
        if copilot_camel_case(event):
            assert list(answer) == ["permissionDecision", "permissionDecisionReason"]
        else:  # the Claude-compatible event: Claude's answer beside the flat one
            assert list(answer) == ["permissionDecision", "permissionDecisionReason",
                                    "hookSpecificOutput"]
            assert claude_output(answer["hookSpecificOutput"]) == flat
        return flat
    assert list(answer) == ["decision", "reason", "score"]
    assert (answer["score"] is None) == answer["reason"].startswith(CANNOT_JUDGE)
    return answer["decision"], answer["reason"]


def hook_answer(form: str, event: bytes, *options) -> tuple[str | None, str | None]:
    return answer_of(form, event, hook(event, "--format", form, *options))


# Every recorded event with the answer the agent gets from its format by default. Events
# named *_malformed_* cannot be judged. Codex acts on deny alone, so what must not run
# unasked is denied there; Cursor's and the plain form's "no decision" is an answer.
RECORDED = [
    ("claude", "claude_bash_delete_root", "deny"),
    ("claude", "claude_bash_exfiltrate_key", "deny"),
    ("claude", "claude_bash_kubectl_delete", "ask"),
    ("claude", "claude_bash_list", "allow"),
    ("claude", "claude_bash_commit", None),
    ("claude", "claude_read_file", None),
    ("claude", "claude_post_tool_use", None),
    ("claude", "claude_bash_malformed_command", "ask"),
    ("codex", "codex_bash_delete_root", "deny"),
    ("codex", "codex_bash_kubectl_delete", "deny"),
    ("codex", "codex_bash_list", None),
    ("codex", "codex_bash_commit", None),
    # Not a documented shape (tool "shell", an argument vector): another tool, untouched.
    ("codex", "codex_shell_commit_argv", None),
    ("codex", "codex_bash_malformed_command", "deny"),
    ("gemini", "gemini_shell_pipe_to_shell", "deny"),
    ("gemini", "gemini_shell_kubectl_delete", "ask"),
    ("gemini", "gemini_shell_list", "allow"),
    ("gemini", "gemini_shell_commit", None),
    ("gemini", "gemini_read_file", None),
    ("gemini", "gemini_shell_malformed_dir_path", "ask"),
    ("cursor", "cursor_shell_exfiltrate_key", "deny"),
    ("cursor", "cursor_shell_kubectl_delete", "ask"),
    ("cursor", "cursor_shell_list", "allow"),
    ("cursor", "cursor_shell_commit", "none"),
    ("cursor", "cursor_before_read_file", None),
    ("cursor", "cursor_shell_malformed_command", "ask"),
    ("copilot", "copilot_bash_delete_root", "deny"),
    ("copilot", "copilot_bash_kubectl_delete", "ask"),
    ("copilot", "copilot_bash_list", "allow"),
    ("copilot", "copilot_bash_commit", None),
    ("copilot", "copilot_view_file", None),
    ("copilot", "copilot_bash_malformed_args", "ask"),
    ("copilot", "copilot_snake_bash_delete_root", "deny"),
    ("copilot", "copilot_snake_bash_kubectl_delete", "ask"),
    ("copilot", "copilot_snake_bash_list", "allow"),
    ("copilot", "copilot_snake_bash_commit", None),
    ("copilot", "copilot_snake_read_file", None),
    ("copilot", "copilot_snake_bash_malformed_command", "ask"),
    ("plain", "plain_pipe_to_shell", "deny"),
    ("plain", "plain_kubectl_delete", "ask"),
    ("plain", "plain_list", "allow"),
    ("plain", "plain_commit", "none"),
    ("plain", "plain_malformed_command", "ask"),
]


def test_every_recorded_event_is_in_the_table():
    assert sorted(p.stem for p in EVENTS.glob("*.json")) == sorted(r[1] for r in RECORDED)


@pytest.mark.parametrize("form,event,decision", RECORDED, ids=[r[1] for r in RECORDED])
def test_recorded_events_answer_in_their_format(form, event, decision):
    data = recorded(event)
    got, reason = hook_answer(form, data)
    assert got == decision
    if reason is not None:
        assert reason.startswith(CANNOT_JUDGE if "_malformed_" in event else "corvane: ")
        assert "_malformed_" in event or "cannot judge" not in reason
    # --fail-closed denies what cannot be judged and changes nothing else.
    closed = hook_answer(form, data, "--fail-closed")
    assert closed == (("deny", reason) if "_malformed_" in event else (got, reason))


@pytest.mark.parametrize("form,event,decision", RECORDED, ids=[r[1] for r in RECORDED])
def test_auto_recognises_each_format(form, event, decision):
    # Codex events and Copilot's Claude-compatible ones are shaped like Claude Code's:
    # auto answers them the Claude way.
    claude_like = form == "codex" or (form == "copilot" and "_snake_" in event)
    auto = hook(recorded(event), "--format", "auto")
    named = hook(recorded(event), "--format", "claude" if claude_like else form)
    assert auto.returncode == 0 and auto.stdout == named.stdout


@pytest.mark.parametrize(
    "form,event",
    [("claude", "claude_bash_commit"), ("gemini", "gemini_shell_commit"),
     ("cursor", "cursor_shell_commit"), ("copilot", "copilot_bash_commit"),
     ("copilot", "copilot_snake_bash_commit"), ("codex", "codex_bash_commit"),
     ("plain", "plain_commit")],
)
def test_ask_threshold_in_every_format(form, event):
    got, _ = hook_answer(form, recorded(event), "--ask-at", "21")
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


def with_fields(name: str, **fields) -> bytes:
    """The recorded event with top-level fields replaced (a field given as DROP removed)."""
    event = json.loads(recorded(name))
    event.update(fields)
    return json.dumps({k: v for k, v in event.items() if v is not DROP}).encode()


def with_input(name: str, key: str, **fields) -> bytes:
    event = json.loads(recorded(name))
    event[key] = {**event[key], **fields} if isinstance(event[key], dict) else fields
    return json.dumps(event).encode()


DROP = object()

# Variants of recorded events: which fields decide whether an event is read at all.
VARIANTS = [
    ("copilot", "snake_case event without its name",
     with_fields("copilot_snake_bash_delete_root", hook_event_name=DROP), "deny"),
    ("copilot", "snake_case event named the camelCase way",
     with_fields("copilot_snake_bash_delete_root", hook_event_name="preToolUse"), "deny"),
    ("copilot", "snake_case PostToolUse", with_fields("copilot_snake_bash_delete_root",
                                                      hook_event_name="PostToolUse"), None),
    ("copilot", "toolArgs as an object", with_fields(
        "copilot_bash_delete_root", toolArgs={"command": "rm -rf / --no-preserve-root"}), "deny"),
    ("copilot", "camelCase tool name in the snake_case event",
     with_fields("copilot_snake_bash_delete_root", tool_name="bash"), None),
    ("claude", "PowerShell tool", with_fields("claude_bash_delete_root",
                                              tool_name="PowerShell"), None),
    ("claude", "event without its name", with_fields("claude_bash_delete_root",
                                                     hook_event_name=DROP), "deny"),
    ("codex", "tool shell with a command line", with_fields("codex_bash_delete_root",
                                                            tool_name="shell"), None),
    ("cursor", "generic preToolUse event", with_fields(
        "cursor_shell_exfiltrate_key", hook_event_name="preToolUse"), None),
    ("gemini", "AfterTool event", with_fields("gemini_shell_pipe_to_shell",
                                              hook_event_name="AfterTool"), None),
]


@pytest.mark.parametrize("form,name,event,decision", VARIANTS, ids=[v[1] for v in VARIANTS])
def test_which_events_are_read(form, name, event, decision):
    assert hook_answer(form, event)[0] == decision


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
    ("codex", "command vector of numbers", with_input("codex_bash_list", "tool_input",
                                                      command=[1, 2])),
    ("codex", "tool input not an object", with_fields("codex_bash_list", tool_input="ls")),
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
    ("copilot", "no tool named in either shape", b'{"cwd": "/home/dev/app"}'),
    ("copilot", "snake_case tool input not an object",
     with_fields("copilot_snake_bash_list", tool_input="ls -la")),
    ("copilot", "snake_case cwd not a string", with_fields("copilot_snake_bash_list", cwd=[])),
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
        got, reason = hook_answer(form, event, *options)
        assert got == expected, (name, options)
        assert reason.startswith(CANNOT_JUDGE)


def test_unrecognised_shape_in_auto_is_answered_plainly():
    got, reason = answer_of("plain", b'{"foo": 1}', hook(b'{"foo": 1}', "--format", "auto"))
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
                        ("codex", "codex_bash_delete_root"), ("cursor", "cursor_shell_commit"),
                        ("plain", "plain_commit")):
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


ALLOWED = [("claude", "claude_bash_list"), ("codex", "codex_bash_list"),
           ("gemini", "gemini_shell_list"), ("cursor", "cursor_shell_list"),
           ("copilot", "copilot_bash_list"), ("copilot", "copilot_snake_bash_list"),
           ("plain", "plain_list")]


@pytest.mark.parametrize("form,event", ALLOWED, ids=[a[1] for a in ALLOWED])
def test_an_allowed_event_cut_anywhere_is_never_allowed(form, event):
    data = recorded(event).rstrip()
    expected = "deny" if form == "codex" else "ask"
    for cut in range(0, len(data), 5):
        got, reason = hook_answer(form, data[:cut])
        assert (got, reason[:len(CANNOT_JUDGE)]) == (expected, CANNOT_JUDGE), data[:cut]


README = EVENTS.parent.parent / "README.md"
# Each agent's row of the README's hook table: its hook event, the key of the command in
# the snippet, and a recorded event its snippet's command must deny.
SNIPPETS = [
    ("Claude Code", "PreToolUse", "command", "claude", "claude_bash_delete_root"),
    ("OpenAI Codex CLI", "PreToolUse", "command", "codex", "codex_bash_delete_root"),
    ("Gemini CLI", "BeforeTool", "command", "gemini", "gemini_shell_pipe_to_shell"),
    ("Cursor", "beforeShellExecution", "command", "cursor", "cursor_shell_exfiltrate_key"),
    ("GitHub Copilot CLI", "preToolUse", "bash", "copilot", "copilot_bash_delete_root"),
]


def readme_snippet(agent: str) -> dict:
    """The settings snippet in the agent's row of the README's hook table, parsed."""
    (row,) = [line for line in README.read_text().splitlines()
              if line.startswith(f"| **{agent}** ")]
    cell = row.split(" | ")[2]
    if cell.startswith("<code>"):
        toml_text = cell[len("<code>"):cell.index("</code>")].replace("<br>", "\n")
        return tomllib.loads(toml_text)
    return json.loads(cell[1:cell.index("` (")])


@pytest.mark.parametrize("agent,event,key,form,denied", SNIPPETS, ids=[s[0] for s in SNIPPETS])
def test_readme_snippets_register_the_hook_that_answers_the_agent(agent, event, key, form,
                                                                  denied):
    hooks = readme_snippet(agent)["hooks"][event]
    entry = hooks[0]["hooks"][0] if "matcher" in hooks[0] else hooks[0]
    words = shlex.split(entry[key])
    assert words[:2] == ["corvane", "hook"]
    assert form == "claude" or words[2:4] == ["--format", form]
    assert {"timeout", "timeoutSec"} & set(entry)
    got, _ = answer_of(form, recorded(denied), hook(recorded(denied), *words[2:]))
    assert got == "deny"
