#!/usr/bin/env python3
"""Lists the text keys and the curves the game's code asks for, as lines TEXT_KEY("...") and
CURVE("...") that the data check compares with data/i18n/en.json and data/curves.json. A literal
is a text key when it is an argument of Localisation::Get or Has, or when it has the shape of a
key with one of the prefixes only texts use (UI_, message_, ...); a curve when it is the argument
of CurveLibrary::Get. Keys put together at run time (tutorial_NN, artefact_desc_N) are checked by
the data check itself. Usage: names-in-code.py OUTPUT SOURCE_DIR..."""
import os
import re
import sys

KEY = r'[A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9]'
# "spell_" and "artefact_" also name powers and store keys, so they count only inside a call.
TEXT_PREFIXES = ('UI_', 'message_', 'msg_', 'tutorial_', 'Hero_', 'Area_', 'Story_', 'riddle_', 'wizard_',
                 'well_', 'teleport_', 'imp_', 'quest_', 'special_encounter_')


def keys_of(text):
    found = set()
    for call in re.finditer(r'Localisation::(?:Get|Has)\(', text):
        end = text.find(';', call.end())
        found.update(re.findall('"(' + KEY + ')"', text[call.end():end if end >= 0 else len(text)]))
    for literal in re.findall('"(' + KEY + ')"', text):
        if literal.startswith(TEXT_PREFIXES):
            found.add(literal)
    return found


def curves_of(text):
    return set(re.findall(r'CurveLibrary::Get\(\s*"([^"]+)"\s*\)', text))


def main():
    output, dirs = sys.argv[1], sys.argv[2:]
    keys, curves = set(), set()
    for top in dirs:
        for root, _, files in os.walk(top):
            for name in files:
                if name.endswith(('.cpp', '.h')):
                    with open(os.path.join(root, name), encoding='utf-8') as f:
                        text = f.read()
                    keys |= keys_of(text)
                    curves |= curves_of(text)
    text = ''.join('TEXT_KEY("%s")\n' % k for k in sorted(keys)) + ''.join('CURVE("%s")\n' % c for c in sorted(curves))
    # Written only when it changes, so the data check is not rebuilt for nothing.
    if os.path.exists(output):
        with open(output, encoding='utf-8') as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(output) or '.', exist_ok=True)
    with open(output, 'w', encoding='utf-8') as f:
        f.write(text)


if __name__ == '__main__':
    main()
