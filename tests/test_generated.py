"""Checked-in generated tables match what their generators write today."""

import subprocess
import sys
from pathlib import Path

import pytest

SCRIPTS = Path(__file__).resolve().parent.parent / "scripts"


@pytest.mark.parametrize("generator", ["gen_stub_enums.py", "gen_unicode.py"])
def test_regenerating_changes_nothing(generator: str) -> None:
    done = subprocess.run(
        [sys.executable, str(SCRIPTS / generator), "--check"], capture_output=True, text=True
    )
    assert done.returncode == 0, done.stderr


def test_readme_knowledge_tables_are_the_rows() -> None:
    from conftest import CORVANE

    done = subprocess.run(
        [sys.executable, str(SCRIPTS / "gen_knowledge_tables.py"), str(CORVANE), "--check"],
        capture_output=True,
        text=True,
    )
    assert done.returncode == 0, done.stderr
