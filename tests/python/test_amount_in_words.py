"""AmountInWords against an independent speller, num2words (language en_IN), over a
table of a few hundred amounts: every group size, the edges of each group, paise,
negative amounts and the ends of the range.

How the two are compared: num2words says the numbers; the sentence around them is ours
and is built here by its rule ("Rupees" RUPEE-WORDS ["and"] PAISE-WORDS "Paise"/"Paisa"
"Only", "Minus" first for a negative amount, the rupees left out below one rupee). Both
texts are then lower-cased, commas are dropped and so is the word "and": num2words
writes British "one hundred and five" and a comma between groups ("one lakh,
twenty-three thousand"), where the amount in words on an invoice has neither. Hyphens
and every other word must agree. num2words 0.5 refuses numbers of 10^10 and more; there
a crore count is said as num2words says any crore count, by its own cardinal (so
1,23,456 crore is "one lakh, twenty-three thousand, four hundred and fifty-six crore").
"""

import decimal
import random

import pytest

num2words = pytest.importorskip("num2words").num2words

CRORE = 10**7
LARGEST_PAISE = 99_99_99_99_99_999_99


def cardinal(n):
    if n >= 10**10:
        rest = n % CRORE
        return cardinal(n // CRORE) + " crore" + (" " + cardinal(rest) if rest else "")
    return num2words(n, lang="en_IN")


def expected_words(paise):
    words = ["minus"] if paise < 0 else []
    rupees, cents = divmod(abs(paise), 100)
    if rupees or not cents:
        words += ["rupees", cardinal(rupees)]
    if cents:
        words += [cardinal(cents), "paisa" if cents == 1 else "paise"]
    return " ".join(words + ["only"])


def normalised(text):
    return " ".join(word for word in text.lower().replace(",", " ").split() if word != "and")


def amounts():
    rng = random.Random(20240601)
    table = [0, 1, 50, 99, 100, 101, 110, 119, 120, 1000, 1005, 1019, 1020, 1099, 10000, 10100, 99900]
    for power in range(2, 16):  # 1 paisa up to 10^13 rupees
        edge = 10**power
        table += [edge - 1, edge, edge + 1, edge + 100 * rng.randrange(1, 100)]
        table += [rng.randrange(edge // 10, edge) for _ in range(16)]
    table += [LARGEST_PAISE, LARGEST_PAISE - 1, 100 * CRORE * 1000, 100 * CRORE * 100000]
    table += [-p for p in rng.sample(table, 40) if p]
    return sorted(set(p for p in table if abs(p) <= LARGEST_PAISE))


def as_text(paise):
    sign = "-" if paise < 0 else ""
    rupees, cents = divmod(abs(paise), 100)
    return "%s%d.%02d" % (sign, rupees, cents)


def test_amounts_agree_with_num2words(c):
    table = amounts()
    assert len(table) > 300
    mismatches = []
    for paise in table:
        ours = c.AmountInWords(as_text(paise))
        if normalised(ours) != normalised(expected_words(paise)):
            mismatches.append((as_text(paise), ours, expected_words(paise)))
    assert not mismatches, "\n".join("%s: %s / %s" % m for m in mismatches[:10])


def test_doubles_currency_text_and_decimal_say_the_same_amount(c):
    for text in ["0.01", "12.5", "1234.56", "100000", "987654.32", "-45.07"]:
        words = c.AmountInWords(text)
        assert c.AmountInWords(float(text)) == words
        assert c.AmountInWords(decimal.Decimal(text)) == words
    # Halves round away from zero on the decimal the host wrote.
    assert c.AmountInWords(0.125) == c.AmountInWords("0.13")
    assert c.AmountInWords(-0.125) == c.AmountInWords("-0.13")


def test_words_are_plain_english(c):
    for paise in amounts():
        words = c.AmountInWords(as_text(paise))
        assert "  " not in words and not words.endswith(" ") and "- " not in words and "-Only" not in words, words
