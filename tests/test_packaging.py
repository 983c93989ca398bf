"""The installed package as released: one version everywhere, its licence, one native
module that exports nothing but its init function, and the Dask extra named when missing."""

import importlib.metadata
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import corvane
import corvane.audit
import corvane.dask
import corvane.guard
from conftest import CORVANE, run


def test_one_version_for_the_module_the_command_and_the_metadata():
    version = importlib.metadata.version("corvane")
    assert corvane.__version__ == version
    done = run("--version")
    assert (done.returncode, done.stdout, done.stderr) == (0, f"corvane {version}\n".encode(), b"")


def test_the_licence_is_installed_with_the_package():
    licences = [f for f in importlib.metadata.files("corvane") if f.name == "LICENSE"]
    assert len(licences) == 1
    assert licences[0].read_text().startswith("MIT License")


def test_one_native_module_holds_the_core_for_the_three_modules_and_the_command():
    package = Path(corvane.__file__).parent
    assert [p.name.split(".")[0] for p in package.glob("*.so")] == ["__init__"]
    assert corvane.guard.decide is corvane._native.decide
    assert corvane.audit.Summary is corvane._native.Summary
    assert corvane.audit.detect_form is corvane._native.detect_form
    assert sys.modules["corvane._native"] is corvane._native
    # The installed command only finds the module and runs the command it holds.
    assert CORVANE.stat().st_size * 20 < Path(corvane.__file__).stat().st_size


def layout(root: Path, package: str) -> Path:
    """A copy of the command in root/bin and, when `package` is given, of the module in
    root/`package`/corvane: the command's path."""
    command = root / "bin" / "corvane"
    command.parent.mkdir(parents=True)
    shutil.copy2(CORVANE, command)
    if package:
        module = root / package / "corvane" / Path(corvane.__file__).name
        module.parent.mkdir(parents=True)
        shutil.copy2(corvane.__file__, module)
    return command


@pytest.mark.parametrize(
    "package",
    [f"lib/python{sys.version_info.major}.{sys.version_info.minor}/site-packages", "lib/python", ".", ""],
)
def test_the_command_finds_the_module_where_pip_installs_it(tmp_path, package):
    command = layout(tmp_path, package)
    done = subprocess.run([str(command), "check", "ls"], capture_output=True, timeout=60)
    if package:
        assert (done.returncode, done.stdout[:4]) == (0, b"safe"), done.stderr
    else:
        assert done.returncode == 127
        assert b"corvane: the corvane package" in done.stderr and b"was not found" in done.stderr


def test_the_command_runs_where_every_symbol_is_bound_on_loading():
    done = run("--version", env={"LD_BIND_NOW": "1"})
    assert (done.returncode, done.stderr) == (0, b""), done.stderr


@pytest.mark.unsanitized  # a sanitized build exports its runtime's hooks too
@pytest.mark.skipif(shutil.which("nm") is None, reason="needs nm (binutils)")
def test_the_module_exports_only_its_entry_points():
    listed = subprocess.run(
        ["nm", "-D", "--defined-only", corvane.__file__], capture_output=True, text=True, check=True
    ).stdout
    assert [line.split()[-1] for line in listed.splitlines()] == ["PyInit_corvane", "corvane_main"]


def test_without_dask_the_error_names_the_extra(monkeypatch, tmp_path):
    monkeypatch.setitem(sys.modules, "dask", None)
    with pytest.raises(ModuleNotFoundError, match=r"corvane\[dask\]") as raised:
        corvane.dask.audit(str(tmp_path / "agent.log"))
    assert raised.value.name == "dask"
