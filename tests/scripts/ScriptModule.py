"""Loads one of the project's scripts as a module for its test."""
import importlib.machinery
import pathlib
import sys
import types

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"


def load_script(file_name):
    """scripts/<file_name> as a module; its file name is no module name, so
    it is loaded under one ("check-links.py" -> check_links)."""
    path = SCRIPTS / file_name
    loader = importlib.machinery.SourceFileLoader(path.stem.replace("-", "_"), str(path))
    module = sys.modules[loader.name] = types.ModuleType(loader.name)
    module.__file__ = str(path)
    loader.exec_module(module)
    return module
