"""The guard's decision for a command line."""

from corvane._native import decide

__all__ = ["decide"]
