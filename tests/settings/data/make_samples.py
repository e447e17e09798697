#!/usr/bin/env python3
"""Writes the two sample record files of the settings tests from the byte layout alone.

defaults.zldata: the default values, every other byte zero.
session.zldata: a record as a later run leaves it: changed options, a face name stored over a
longer one, UTF-8 and Windows-1251 paths, a system colour, non-zero reserved bytes.
"""
import struct
from pathlib import Path

SIZE = 1912
FONT_SIZE = 280


def put_int32(buf, offset, value):
    buf[offset:offset + 4] = struct.pack('<i', value)


def put_string(buf, offset, data):
    assert len(data) <= 255
    buf[offset] = len(data)
    buf[offset + 1:offset + 1 + len(data)] = data


def put_font(buf, offset, charset, color, height, name, pitch, size, style):
    buf[offset] = charset
    put_int32(buf, offset + 4, color)
    put_int32(buf, offset + 8, height)
    put_string(buf, offset + 12, name)
    buf[offset + 268] = pitch
    put_int32(buf, offset + 272, size)
    buf[offset + 276] = style


def defaults():
    buf = bytearray(SIZE)
    put_int32(buf, 0, 22)
    put_int32(buf, 4, 19)
    put_int32(buf, 8, 610)
    put_int32(buf, 12, 386)
    buf[24] = 1  # ReactOnSigns
    buf[31] = 1  # SmartPause
    put_font(buf, 36, 204, 0x0000FFFF, -64, b'Bookman Old Style', 0, 48, 0)
    put_font(buf, 316, 204, 0, -16, b'MS Sans Serif', 0, 12, 0)
    put_int32(buf, 596, 0)
    put_int32(buf, 600, 0x00C0C0C0)
    buf[604] = 1  # ShowPicture
    buf[605] = 1  # ShowTimeAndSpeed
    buf[606] = 1  # ShowTimeOfReading
    buf[609] = 1  # ShowSpeedInSigns
    put_int32(buf, 1900, 150)
    put_int32(buf, 1904, 10)
    put_int32(buf, 1908, 1)
    return buf


def session():
    buf = defaults()
    # Reserved bytes as another build might have left them.
    buf[21:24] = b'\x15\x16\x17'
    buf[33:36] = b'\x21\x22\x23'
    buf[610:616] = b'\xEE' * 6
    buf[1384:1896] = bytes((i * 7 + 3) & 0xFF for i in range(512))
    for font in (36, 316):
        buf[font + 1:font + 4] = b'\xA1\xA2\xA3'
        buf[font + 269:font + 272] = b'\xB1\xB2\xB3'
        buf[font + 277:font + 280] = b'\xC1\xC2\xC3'

    put_int32(buf, 0, 100)
    put_int32(buf, 4, -8)
    put_int32(buf, 8, 1024)
    put_int32(buf, 12, 700)
    buf[16:21] = bytes([1, 1, 0, 1, 1])  # Maximized FullScreen MusicOn Reading EditorOn
    # ReactOnSigns .. RemAll; DelMin holds a true that is not 1.
    buf[24:33] = bytes([1, 0xFF, 0, 1, 0, 1, 1, 0, 1])
    # "Arial" over "Bookman Old Style": the old letters stay behind the new length byte.
    put_font(buf, 36, 204, 0x0000FF00, -43, b'Arial', 2, 32, 1 | 2)
    put_font(buf, 316, 204, 0x00800000, -19, 'Гарнитура Sans'.encode('utf-8'), 1, 14, 4 | 8)
    put_int32(buf, 596, 0x00400000)
    put_int32(buf, 600, -0x7FFFFFFB)  # 0x80000005, a system colour
    buf[604:610] = bytes([0, 1, 0, 1, 1, 0])
    put_string(buf, 616, '/home/читатель/Книги'.encode('utf-8'))
    put_string(buf, 872, 'C:\\Музыка'.encode('cp1251'))
    put_string(buf, 1128, 'C:\\Музыка\\Вальс.mid'.encode('cp1251'))
    put_int32(buf, 1896, 1234)
    put_int32(buf, 1900, 90)
    put_int32(buf, 1904, 25)
    put_int32(buf, 1908, 3)
    return buf


if __name__ == '__main__':
    here = Path(__file__).resolve().parent
    for name, data in (('defaults.zldata', defaults()), ('session.zldata', session())):
        assert len(data) == SIZE
        (here / name).write_bytes(bytes(data))
