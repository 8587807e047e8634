#!/usr/bin/env python3
"""Writes src/gedcom/charset_tables.cpp and src/platform/cp437_fold.cpp from the
Unicode character database of Python's unicodedata and its CP437 codec: the
letters that the PC character set lacks and what stands in for them, the
letters made of a letter and a combining mark, and the base letters of the PC
set's accented letters. Run from the repository's root after changing it."""
import unicodedata

CP437 = {bytes([b]).decode('cp437'): b for b in range(128, 256)}

# Letters without a canonical decomposition, and signs, written with what the
# PC set has.
SPECIAL = {
    'Ł': 'L', 'ł': 'l', 'Ø': 'O', 'ø': 'o', 'Đ': 'D', 'đ': 'd', 'Ð': 'D', 'ð': 'd', 'Þ': 'TH', 'þ': 'th',
    'Ħ': 'H', 'ħ': 'h', 'Œ': 'OE', 'œ': 'oe', 'ı': 'i', 'ĸ': 'q', 'ſ': 's', 'Ŋ': 'N', 'ŋ': 'n',
    'Ŧ': 'T', 'ŧ': 't', 'Ĳ': 'IJ', 'ĳ': 'ij', 'Ŀ': 'L', 'ŀ': 'l', 'ŉ': "'n", 'Ɓ': 'B', 'ƀ': 'b',
    'Ƈ': 'C', 'ƈ': 'c', 'Ɗ': 'D', 'Ƒ': 'F', 'Ɠ': 'G', 'Ɨ': 'I', 'Ƙ': 'K', 'ƙ': 'k', 'ƚ': 'l',
    'Ɲ': 'N', 'ƞ': 'n', 'Ƥ': 'P', 'ƥ': 'p', 'ƫ': 't', 'Ƭ': 'T', 'ƭ': 't', 'Ʈ': 'T', 'Ʋ': 'V',
    'Ƴ': 'Y', 'ƴ': 'y', 'Ƶ': 'Z', 'ƶ': 'z', 'ȡ': 'd', 'ȴ': 'l', 'ȵ': 'n', 'ȶ': 't', 'ȷ': 'j',
    'Ⱥ': 'A', 'Ȼ': 'C', 'ȼ': 'c', 'Ƚ': 'L', 'Ⱦ': 'T', 'ȿ': 's', 'ɀ': 'z', 'Ƀ': 'B', 'Ʉ': 'U',
    'Ɇ': 'E', 'ɇ': 'e', 'Ɉ': 'J', 'ɉ': 'j', 'Ɍ': 'R', 'ɍ': 'r', 'Ɏ': 'Y', 'ɏ': 'y', 'ẞ': 'SS',
    'Ǆ': 'DZ', 'ǅ': 'Dz', 'ǆ': 'dz', 'Ǉ': 'LJ', 'ǈ': 'Lj', 'ǉ': 'lj', 'Ǌ': 'NJ', 'ǋ': 'Nj', 'ǌ': 'nj',
    'Ǳ': 'DZ', 'ǲ': 'Dz', 'ǳ': 'dz', 'Ǣ': 'AE', 'ǣ': 'ae', 'Ǽ': 'AE', 'ǽ': 'ae', 'Ǿ': 'O', 'ǿ': 'o',
    'ʹ': "'", 'ʺ': '"', 'ʻ': "'", 'ʼ': "'", 'ʽ': "'", 'ˆ': '^', '˜': '~', '˚': 'o',
    '‐': '-', '‑': '-', '‒': '-', '–': '-', '—': '-', '―': '-', '‘': "'", '’': "'", '‚': ',',
    '‛': "'", '“': '"', '”': '"', '„': '"', '‟': '"', '†': '+', '‡': '+', '•': '*', '…': '...',
    '‰': '%', '′': "'", '″': '"', '‹': '<', '›': '>', '⁄': '/', '€': 'EUR', '™': 'TM', '©': '(C)',
    '®': '(R)', '℗': '(P)', 'ℓ': 'l', '♭': 'b', '♯': '#', '×': 'x', '¸': ',', '¨': '"', '¯': '-',
    '´': "'", '¹': '1', '³': '3', '¤': '*', '¦': '|', '§': 'S', '¶': 'P', '¾': '3/4',
}

# Cyrillic romanised letter by letter, as passports and archives commonly do.
CYRILLIC_UPPER = {
    'А': 'A', 'Б': 'B', 'В': 'V', 'Г': 'G', 'Д': 'D', 'Е': 'E', 'Ё': 'Yo', 'Ж': 'Zh', 'З': 'Z', 'И': 'I',
    'Й': 'Y', 'К': 'K', 'Л': 'L', 'М': 'M', 'Н': 'N', 'О': 'O', 'П': 'P', 'Р': 'R', 'С': 'S', 'Т': 'T',
    'У': 'U', 'Ф': 'F', 'Х': 'Kh', 'Ц': 'Ts', 'Ч': 'Ch', 'Ш': 'Sh', 'Щ': 'Shch', 'Ъ': '', 'Ы': 'Y',
    'Ь': '', 'Э': 'E', 'Ю': 'Yu', 'Я': 'Ya', 'Є': 'Ye', 'І': 'I', 'Ї': 'Yi', 'Ґ': 'G', 'Ў': 'U',
    'Ђ': 'Dj', 'Ј': 'J', 'Љ': 'Lj', 'Њ': 'Nj', 'Ћ': 'C', 'Џ': 'Dz', 'Ѓ': 'G', 'Ќ': 'K', 'Ѕ': 'Dz',
}
for upper, latin in list(CYRILLIC_UPPER.items()):
    SPECIAL[upper] = latin
    SPECIAL[upper.lower()] = latin.lower()

RANGES = [(0x0400, 0x0460), (0x0490, 0x0492), (0x00A0, 0x0250), (0x02B0, 0x02E0), (0x1E00, 0x1F00), (0x2000, 0x2070), (0x20A0, 0x20D0),
          (0x2100, 0x2150), (0x25A0, 0x25A2), (0x266D, 0x2670)]


def pc_text(text):
    """The text in C escapes of PC codes, or None when a character has none."""
    out = ''
    for ch in text:
        if ord(ch) < 0x7F:
            out += '\\\\' if ch == '\\' else ('\\"' if ch == '"' else ch)
        elif ch in CP437:
            out += '\\x%02x""' % CP437[ch]
        else:
            return None
    return out[:-2] if out.endswith('""') else out


def fold(ch):
    if ch in SPECIAL:
        return SPECIAL[ch]
    if 0x0400 <= ord(ch) < 0x0500:
        return None  # the Cyrillic letters above only
    base = unicodedata.normalize('NFD', ch)
    base = ''.join(c for c in base if not unicodedata.combining(c))
    if base and base != ch and all(ord(c) < 0x7F or c in CP437 or c in SPECIAL for c in base):
        return ''.join(SPECIAL.get(c, c) for c in base)
    kd = unicodedata.normalize('NFKD', ch)
    kd = ''.join(c for c in kd if not unicodedata.combining(c))
    if kd and kd != ch and all(ord(c) < 0x7F for c in kd):
        return kd
    return None


folds, pairs = [], []
for lo, hi in RANGES:
    for cp in range(lo, hi):
        ch = chr(cp)
        if ch not in CP437:
            f = fold(ch)
            if f is not None:
                t = pc_text(f)
                if t is not None:
                    folds.append((cp, t))
        d = unicodedata.decomposition(ch).split()
        if len(d) == 2 and not d[0].startswith('<'):
            base, mark = int(d[0], 16), int(d[1], 16)
            if unicodedata.combining(chr(mark)):
                pairs.append((base, mark, cp))
folds.sort()
pairs.sort()

with open('src/gedcom/charset_tables.cpp', 'w') as f:
    f.write('// Written by tools/make_charset_tables.py from the Unicode character database;\n'
            '// do not edit by hand.\n// clang-format off\n#include "gedcom/charset.h"\n\n')
    f.write('const ged_fold GED_FOLDS[] = {\n')
    for cp, t in folds:
        f.write('    {0x%04X, "%s"},\n' % (cp, t))
    f.write('};\nconst int GED_FOLD_COUNT = sizeof GED_FOLDS / sizeof GED_FOLDS[0];\n\n')
    f.write('const ged_pair GED_PAIRS[] = {\n')
    for b, m, c in pairs:
        f.write('    {0x%04X, 0x%04X, 0x%04X},\n' % (b, m, c))
    f.write('};\nconst int GED_PAIR_COUNT = sizeof GED_PAIRS / sizeof GED_PAIRS[0];\n')

with open('src/platform/cp437_fold.cpp', 'w') as f:
    f.write('// Written by tools/make_charset_tables.py from the Unicode character database;\n'
            '// do not edit by hand.\n// clang-format off\n#include "platform/cp437.h"\n\n')
    f.write('const char* const CP437_BASE_LETTERS[128] = {\n')
    for b in range(128, 256):
        ch = bytes([b]).decode('cp437')
        base = ''
        if ch == 'ß':
            base = 'ss'
        elif ch in 'æÆ':
            base = 'ae' if ch == 'æ' else 'AE'
        elif unicodedata.category(ch).startswith('L') and ord(ch) < 0x250:
            d = ''.join(c for c in unicodedata.normalize('NFD', ch) if not unicodedata.combining(c))
            if d != ch and d.isascii():
                base = d
        f.write('    "%s",  // 0x%02X %s\n' % (base, b, ch if ch.isprintable() else ''))
    f.write('};\n')
