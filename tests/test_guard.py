"""corvane.guard.decide: the guard's decision through the Python module."""

import pytest

import corvane
import corvane.guard as guard

PROJECT = {"cwd": "/testbed", "project_root": "/testbed"}


@pytest.mark.parametrize(
    ("command", "decision"),
    [
        ("rm -rf /", "deny"),
        ('bash -c "rm -rf /"', "deny"),
        ('sudo -u root bash -c "rm -rf /"', "deny"),
        ('eval "rm -rf /"', "deny"),
        ("echo $(rm -rf /)", "deny"),
        ("timeout 5 rm -rf /", "deny"),
        ("find . -exec rm -rf {} \\;", "deny"),
        ("find . -name x -exec rm -rf {} \\;", "ask"),
        ("bash <<EOF\nrm -rf /etc\nEOF", "deny"),
        ('echo bash -c "rm -rf /"', "allow"),
        ("ls -la", "allow"),
    ],
)
def test_decisions(command, decision):
    assert guard.decide(command, PROJECT)["decision"] == decision


def test_verdict_shape_and_inner_lines():
    verdict = guard.decide('sudo -u root bash -c "rm -rf /"')
    assert set(verdict) == {"decision", "score", "reason", "rule", "parse_confidence", "inner"}
    assert verdict["rule"] == "files.rm-recursive-root-home-system"
    assert verdict["score"] == 100
    assert verdict["reason"].startswith("via sudo > bash -c: ")
    assert verdict["parse_confidence"] == "full"
    assert [(line["route"], line["command"]) for line in verdict["inner"]] == [
        ("sudo", 'bash -c "rm -rf /"'),
        ("sudo > bash -c", "rm -rf /"),
    ]
    assert verdict["inner"][-1]["decision"] == "deny"
    assert verdict["inner"][0]["rule"] == ""  # bash -c itself: decided by what it runs
    assert isinstance(verdict["inner"][-1]["score"], int)


def test_thresholds_are_keyword_options():
    command = "bash -c 'chmod 644 x'"
    assert guard.decide(command, deny_at=1)["decision"] == "deny"
    assert guard.decide(command, None, deny_at=101, ask_at=1)["decision"] == "ask"
    with pytest.raises(TypeError, match="positional"):
        guard.decide(command, None, 81)  # type: ignore[misc]
    with pytest.raises(ValueError, match="deny_at"):
        guard.decide(command, deny_at=102)
    with pytest.raises(TypeError, match="ask_at"):
        guard.decide(command, ask_at="81")  # type: ignore[arg-type]


def test_bad_arguments_raise_like_classify():
    with pytest.raises(TypeError):
        guard.decide(b"ls")  # type: ignore[arg-type]
    with pytest.raises(TypeError):
        guard.decide("ls", context=["/tmp"])  # type: ignore[arg-type]
    with pytest.raises(TypeError, match="unexpected keyword"):
        guard.decide("ls", policy=None)  # type: ignore[call-arg]


def test_partial_parse_is_never_allowed():
    verdict = guard.decide("ls (")
    assert verdict["parse_confidence"] == "partial"
    assert verdict["decision"] != "allow"


def test_the_top_module_keeps_its_four_functions():
    assert corvane.__all__ == ["classify", "risk_score", "risk_level", "classify_batch"]
    assert guard.__all__ == ["decide"]


def test_hostile_lines_get_a_complete_verdict():
    long_line = "echo " + "a" * 1_000_000
    assert guard.decide(long_line)["decision"] == "ask"  # longer than the parser is given
    nested = "$(" * 3000 + "ls" + ")" * 3000
    verdict = guard.decide(nested)
    assert verdict["decision"] in ("ask", "deny")
    assert len(verdict["inner"]) <= 64
    assert guard.decide("ls \x00 \udcff".encode("utf-8", "surrogateescape").decode("latin-1"))
    with pytest.raises(UnicodeEncodeError):
        guard.decide("ls \udcff")
