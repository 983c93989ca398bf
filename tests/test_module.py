import corvane


def test_module_imports_installed_package():
    assert corvane.__doc__ == "Python module definition for corvane."
