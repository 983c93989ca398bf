"""Audit summaries: counted, merged and shown as `corvane audit` shows them."""

from corvane._native import Summary, detect_form

__all__ = ["Summary", "detect_form"]
