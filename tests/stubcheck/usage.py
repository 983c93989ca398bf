"""Typed use of the corvane module, checked by mypy against the package's stub."""

from typing import Literal, assert_type

import corvane

result = corvane.classify("ls -la", {"cwd": "/tmp", "protected_paths": ("/etc",), "shell": "zsh"})
assert_type(result["score"], int)
assert_type(result["level"], Literal["safe", "caution", "danger", "critical"])
assert_type(result["pipeline_flow"], corvane.PipelineFlow | None)
for command in result["sub_commands"]:
    assert_type(command["executable"], str | None)
    for target in command["targets"]:
        assert_type(target["path"], str | None)
    for flag in command["flags"]:
        assert_type(flag["modifier"], int)
flow = result["pipeline_flow"]
if flow is not None:
    for taint in flow["taint_flows"]:
        source = taint["source"]
        if source["type"] == "sensitive_file":
            assert_type(source["path"], str)
        for step in taint["propagators"]:
            if isinstance(step, dict):
                assert_type(step["encoding"]["method"], str)

batch = corvane.classify_batch(["ls", "pwd"], context=None)
assert_type(batch, list[corvane.AnalysisResult])
assert_type(corvane.risk_score("ls"), int)
level: Literal["safe", "caution", "danger", "critical"] = corvane.risk_level(command="ls")
context: corvane.ClassifyContext = {}
corvane.classify(command="ls", context=context)

import corvane.audit
import corvane.guard

verdict = corvane.guard.decide("ls", {"cwd": "/tmp"}, deny_at=90, allow_below=10)
assert_type(verdict["decision"], Literal["allow", "none", "ask", "deny"])
for inner in verdict["inner"]:
    assert_type(inner["route"], str)
    assert_type(inner["score"], int)

summary = corvane.audit.Summary(top=5)
columns = summary.add_log(b"ls\n", source="a.log", form="lines", columns=True)
assert columns is not None
assert_type(columns["decision"][0], Literal["allow", "none", "ask", "deny"])
summary.add(result, source="b.log", line=3, decision="deny")
assert_type(summary.merge(corvane.audit.Summary.from_state(summary.state())), corvane.audit.Summary)
assert_type(corvane.audit.detect_form(b"ls"), Literal["lines", "jsonl"])

import corvane.dask

audited = corvane.dask.audit(["logs/*.jsonl", "memory://x.log"], top=5, context={"cwd": "/tmp"})
assert_type(audited, corvane.audit.Summary)
corvane.dask.audit("agent.log", block_size="64 MiB", parquet="out", storage_options={"anon": True})
