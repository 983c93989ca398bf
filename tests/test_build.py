"""How the build obtains the pinned tree-sitter sources (runs CMake's configure step only)."""

import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
USER_CACHE = pathlib.Path(
    os.environ.get("CORVANE_DEPS_CACHE")
    or pathlib.Path(os.environ.get("XDG_CACHE_HOME") or pathlib.Path.home() / ".cache") / "corvane"
)
ARCHIVES = [
    "tree_sitter-0.26.1.tar.gz",
    "tree_sitter_bash-0.25.1.tar.gz",
    "tree_sitter_python-0.25.0.tar.gz",
    "tree_sitter_python-0.23.6.tar.gz",
    "tree_sitter_javascript-0.25.0.tar.gz",
    "tree_sitter_json-0.24.8.tar.gz",
    "tree_sitter_yaml-0.7.1.tar.gz",
    "tree_sitter_make-1.1.1.tar.gz",
]

pytestmark = pytest.mark.skipif(shutil.which("cmake") is None, reason="cmake is not installed")


def configure(tmp_path, cache, *extra):
    """Configures the project offline (pip may not reach any index) against `cache`."""
    env = dict(os.environ, CORVANE_DEPS_CACHE=str(cache), PIP_NO_INDEX="1")
    return subprocess.run(
        ["cmake", "-S", str(ROOT), "-B", str(tmp_path / "build"), "-DCORVANE_BUILD_TESTS=OFF", *extra],
        env=env,
        capture_output=True,
        text=True,
        timeout=300,
    )


def test_missing_sources_stop_the_build_with_one_clear_message(tmp_path):
    result = configure(tmp_path, tmp_path / "empty-cache")
    assert result.returncode != 0
    message = " ".join(result.stderr.split())
    assert "the tree-sitter 0.26.1 sources are missing" in message
    assert "-DCORVANE_TREE_SITTER_SRC=" in message


@pytest.mark.skipif(
    not all((USER_CACHE / a).exists() for a in ARCHIVES), reason="the sources are not cached yet"
)
def test_cached_archives_are_verified_and_used_without_the_registry(tmp_path):
    cache = tmp_path / "cache"
    cache.mkdir()
    for archive in ARCHIVES:
        shutil.copy(USER_CACHE / archive, cache / archive)
    result = configure(tmp_path, cache)
    assert result.returncode == 0, result.stderr
    assert (cache / "tree_sitter_bash-0.25.1" / "src" / "parser.c").exists()
    assert (cache / "tree_sitter_python-0.23.6" / "src" / "scanner.c").exists()
    assert (cache / "tree_sitter_javascript-0.25.0" / "src" / "parser.c").exists()
    assert (cache / "tree_sitter_yaml-0.7.1" / "src" / "scanner.c").exists()


@pytest.mark.skipif(not (USER_CACHE / ARCHIVES[0]).exists(), reason="the sources are not cached yet")
def test_tampered_archive_is_refused_and_removed(tmp_path):
    cache = tmp_path / "cache"
    cache.mkdir()
    data = bytearray((USER_CACHE / ARCHIVES[0]).read_bytes())
    data[len(data) // 2] ^= 0xFF
    (cache / ARCHIVES[0]).write_bytes(bytes(data))
    result = configure(tmp_path, cache)
    assert result.returncode != 0
    assert "expected 9919cbaf" in " ".join(result.stderr.split())
    assert not (cache / ARCHIVES[0]).exists()
