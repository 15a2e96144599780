"""The notes to the financial statements of each model, read from tools/notes.txt
(see the head of that file)."""
import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parent / "notes.txt"


class NotesError(Exception):
    pass


def read(path=SOURCE):
    """{model code: [(note code, title)]} in the order of the file."""
    notes = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = [part.strip() for part in line.split("|")]
        if len(parts) != 3 or not all(parts):
            raise NotesError(f"{path.name}:{number}: expected 'model | code | title'")
        model, code, title = parts
        if not re.fullmatch(r"[a-z0-9]+", code):
            raise NotesError(f"{path.name}:{number}: note code {code!r} is not lower-case letters and digits")
        if any(code == known for known, _ in notes.get(model, [])):
            raise NotesError(f"{path.name}:{number}: note {code} of {model} given twice")
        notes.setdefault(model, []).append((code, title))
    return notes
