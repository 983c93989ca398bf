"""Project rule files that cannot be used, through the Python API: each call still
returns a complete result without custom rules, and standard error gets the one line
the reading rules give it (or nothing, for a candidate that is skipped)."""

import faulthandler
import os
import tempfile
from pathlib import Path

import pytest

import corvane

OVERRIDE = "overrides = [{command = 'ls', score = 77}]\n"


@pytest.fixture
def project(monkeypatch):
    """An empty project directory, traversable by every user, and an empty HOME."""
    with tempfile.TemporaryDirectory() as root:
        os.chmod(root, 0o755)
        home = Path(root, "home")
        home.mkdir()
        monkeypatch.setenv("HOME", str(home))
        directory = Path(root, "project")
        directory.mkdir(mode=0o755)
        yield directory


def classify_in(directory):
    return corvane.classify("ls", {"project_root": str(directory)})


def read_failure(path, error):
    return f"corvane: failed to read {path}: {error}\n"


def parse_failure(path):
    return f"corvane: failed to parse {path}: invalid TOML or rule format\n"


@pytest.fixture
def within_seconds():
    """Ends the whole run with a traceback if a call blocks (a FIFO or a device read)."""
    faulthandler.dump_traceback_later(30, exit=True)
    yield
    faulthandler.cancel_dump_traceback_later()


def test_usable_file_applies_and_says_nothing(project, capfd):
    (project / ".corvane.toml").write_text(OVERRIDE)
    assert classify_in(project)["score"] == 77
    assert capfd.readouterr().err == ""


def test_links_that_lead_nowhere_are_skipped_silently(project, capfd):
    rule_file = project / ".corvane.toml"
    plain = corvane.classify("ls", {})
    rule_file.symlink_to(rule_file)  # a loop
    assert classify_in(project) == plain
    rule_file.unlink()
    rule_file.symlink_to(project / "missing.toml")
    assert classify_in(project) == plain
    assert capfd.readouterr().err == ""


def write_50_megabytes(path):
    with open(path, "wb") as out:
        out.write(b"# " + b"x" * (50 * 1000 * 1000) + b"\n" + OVERRIDE.encode())


# Each maker turns the rule file path into a fault and returns the expected message.
FAULTS = {
    "directory": lambda p: (p.mkdir(), read_failure(p, "Is a directory"))[1],
    "fifo": lambda p: (os.mkfifo(p), read_failure(p, "not a regular file"))[1],
    "device": lambda p: (p.symlink_to("/dev/zero"), read_failure(p, "not a regular file"))[1],
    "not_utf8": lambda p: (
        p.write_bytes(b"overrides = [{command = 'ls', score = 77, reason = 'caf\xe9'}]\n"),
        read_failure(p, "stream did not contain valid UTF-8"),
    )[1],
    "fifty_megabytes": lambda p: (write_50_megabytes(p), read_failure(p, "file too large"))[1],
    "nested_tables": lambda p: (
        p.write_text("[" + "a." * 100_000 + "a]\n" + OVERRIDE),
        parse_failure(p),
    )[1],
    "nested_inline_tables": lambda p: (
        p.write_text("a = " + "{b = " * 100_000 + "1" + "}" * 100_000 + "\n" + OVERRIDE),
        parse_failure(p),
    )[1],
    "nested_arrays": lambda p: (
        p.write_text("a = " + "[" * 100_000 + "]" * 100_000 + "\n" + OVERRIDE),
        parse_failure(p),
    )[1],
    "integer_beyond_64_bits": lambda p: (
        p.write_text("overrides = [{command = 'ls', score = 99999999999999999999}]\n"),
        parse_failure(p),
    )[1],
    "negative_integer_beyond_64_bits": lambda p: (
        p.write_text("overrides = [{command = 'ls', score = -9223372036854775809}]\n"),
        parse_failure(p),
    )[1],
    # The TOML reader once reached an unreachable point on a non-ASCII character
    # after a bare value.
    "non_ascii_after_bare_value": lambda p: (
        p.write_text(OVERRIDE + "a = 0'caf\u00e9'\n"),
        parse_failure(p),
    )[1],
}


@pytest.mark.parametrize("fault", FAULTS)
def test_unusable_file_gets_its_message(project, capfd, within_seconds, fault):
    rule_file = project / ".corvane.toml"
    expected = FAULTS[fault](rule_file)
    plain = corvane.classify("ls", {})
    capfd.readouterr()
    assert classify_in(project) == plain
    assert capfd.readouterr().err == expected
    # A batch looks for its rule file once.
    batch = corvane.classify_batch(["ls", "ls"], {"project_root": str(project)})
    assert batch == [plain, plain]
    assert capfd.readouterr().err == expected


def test_unreadable_file_gets_its_message(project, capfd):
    rule_file = project / ".corvane.toml"
    rule_file.write_text(OVERRIDE)
    rule_file.chmod(0)
    plain = corvane.classify("ls", {})
    expected = read_failure(rule_file, "Permission denied")
    capfd.readouterr()
    if os.geteuid() != 0:
        assert classify_in(project) == plain
        assert capfd.readouterr().err == expected
        return
    # Root reads any file: the call is made by a forked child that has become a user
    # without that privilege.
    unprivileged = 65534
    read_end, write_end = os.pipe()
    child = os.fork()
    if child == 0:
        code = 3
        try:
            os.close(read_end)
            os.setgroups([])
            os.setgid(unprivileged)
            os.setuid(unprivileged)
            code = 0 if classify_in(project) == plain else 1
        except PermissionError:
            code = 2
        finally:
            os.write(write_end, bytes([code]))
            os._exit(0)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        answer = pipe.read()
    os.waitpid(child, 0)
    if answer == b"\x02":
        pytest.skip("running as root, and this process may not change to an unprivileged user")
    assert answer == b"\x00", "the result used the unreadable rules"
    assert capfd.readouterr().err == expected

