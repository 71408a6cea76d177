#!/usr/bin/env python3
"""Writes the dBase fixtures of this folder with nothing but the standard library, the way
another program would: its own header layout, its own code pages, records marked deleted.
Run it again only to change a fixture; the tests read the committed files."""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def table(fields, records, driver, encoding, date=(99, 12, 31)):
    """fields: (name, kind, length, decimals); records: (deleted, [raw texts])."""
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = bytearray(struct.pack('<B3BIHH', 0x03, *date, len(records), header_length, record_length))
    out += bytes(17) + bytes([driver]) + bytes(2)
    for name, kind, length, decimals in fields:
        out += name.encode('ascii').ljust(11, b'\0') + kind.encode('ascii') + bytes(4)
        out += bytes([length, decimals]) + bytes(14)
    out += b'\r'
    for deleted, values in records:
        out += b'*' if deleted else b' '
        for (name, kind, length, decimals), value in zip(fields, values):
            raw = value.encode(encoding)
            out += raw.rjust(length) if kind in 'NF' else raw.ljust(length)
    out += b'\x1a'
    return bytes(out)


def main():
    fields = [('ID', 'N', 5, 0), ('TITLE', 'C', 20, 0), ('PRICE', 'N', 8, 2),
              ('OK', 'L', 1, 0), ('DAY', 'D', 8, 0), ('RATE', 'F', 10, 3)]
    (HERE / 'DB1.DBF').write_bytes(table(fields, [
        (False, ['1', 'Новости', '12.50', 'T', '20240131', '-0.125']),
        (True, ['2', 'Удалено', '1.00', 'F', '20240201', '1.000']),
        (False, ['3', 'Tech', '', '?', '', '']),
    ], 0xC9, 'cp1251'))
    (HERE / 'cp866.dbf').write_bytes(table([('ID', 'N', 3, 0), ('NAME', 'C', 10, 0)], [
        (False, ['7', 'Привет']),
    ], 0x65, 'cp866'))
    (HERE / 'latin1252.dbf').write_bytes(table([('NAME', 'C', 12, 0)], [
        (False, ['Café crème']),
    ], 0x03, 'cp1252'))


if __name__ == '__main__':
    main()
