"""The vm003 package of python/ over the libraries of a build: CTest sets PYTHONPATH to
python/, VM003_LIBRARY_DIR to the build's src/capi and VM003_ROOT to a folder of its own."""

import os
import sys

import pytest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE_DIR, "python"))

import vm003  # noqa: E402


@pytest.fixture(scope="session")
def source_dir():
    return SOURCE_DIR


@pytest.fixture
def c():
    return vm003.create("VM003.Class1")
