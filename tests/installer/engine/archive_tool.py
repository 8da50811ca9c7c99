#!/usr/bin/python3
"""Reads and writes the installer's archives from outside, with Python's own
zlib and struct, for the tests.

  inspect OUTDIR ARCHIVE [OFFSET]
                                 the head and every header of a single-file
                                 archive; each file's inflated data goes to
                                 OUTDIR/<index>.bin
  inspect-set OUTDIR VOLUME...   the same for a volume set, given its volumes
                                 in order
  build ARCHIVE OFFSET ENTRY...  writes a single-file archive after OFFSET
                                 bytes of filler
  build-set FOLDER NAME CAPACITY ENTRY...
                                 writes the volume set NAME.1, NAME.2, ... into
                                 FOLDER, no volume longer than CAPACITY bytes

ENTRY is "stored name|host file|file id|version|date" with an optional
"|file size" that overrides the size written in the header. Output lines are
key=value."""
import os
import struct
import sys
import zlib

HEAD = struct.Struct("<iB")
# Number, FileDate, LastVolume, pad, LastByte, FileName (length + 100),
# pad, NextHeader, FileSize, DataStart, CompressedSize, FirstVolume, pad,
# FileId, FileVersion (length + 20), pad.
HEADER = struct.Struct("<id B3x i B100s 3x iiii B3x i B20s 3x")
assert HEADER.size == 172
FIELDS = ("Number", "FileDate", "LastVolume", "LastByte", "NameLength", "Name", "NextHeader", "FileSize",
          "DataStart", "CompressedSize", "FirstVolume", "FileId", "VersionLength", "Version")
PADDING = [(13, 16), (121, 124), (141, 144), (169, 172)]


def unpack_header(raw):
    values = dict(zip(FIELDS, HEADER.unpack(raw)))
    values["FileName"] = values["Name"][:values["NameLength"]].decode("cp1252")
    values["FileVersion"] = values["Version"][:values["VersionLength"]].decode("cp1252")
    values["padding"] = "zero" if all(raw[a:b] == bytes(b - a) for a, b in PADDING) else "not zero"
    return values


def pack_header(number, date, last_volume, last_byte, name, next_header, size, data_start, compressed,
                first_volume, file_id, version):
    name = name.encode("cp1252")
    version = version.encode("cp1252")
    return HEADER.pack(number, date, last_volume, last_byte, len(name), name, next_header, size, data_start,
                       compressed, first_volume, file_id, len(version), version)


def report(outdir, index, header, data):
    for key in ("Number", "FileDate", "LastVolume", "LastByte", "FileName", "NextHeader", "FileSize", "DataStart",
                "CompressedSize", "FirstVolume", "FileId", "FileVersion", "padding"):
        value = header[key]
        print("file.%d.%s=%s" % (index, key, repr(value) if isinstance(value, float) else value))
    with open("%s/%d.bin" % (outdir, index), "wb") as f:
        f.write(zlib.decompress(data))


def inspect(outdir, path, offset):
    with open(path, "rb") as f:
        archive = f.read()[offset:]
    count, flag = HEAD.unpack_from(archive, 0)
    print("head.count=%d" % count)
    print("head.flag=%d" % flag)
    print("size=%d" % len(archive))
    position = 5
    for i in range(count):
        header = unpack_header(archive[position:position + 172])
        print("file.%d.at=%d" % (i, position))
        report(outdir, i, header, archive[header["DataStart"]:header["LastByte"] + 1])
        position = header["NextHeader"]


def inspect_set(outdir, paths):
    volumes = [open(p, "rb").read() for p in paths]
    count, flag = HEAD.unpack_from(volumes[0], 0)
    print("head.count=%d" % count)
    print("head.flag=%d" % flag)
    for i in range(count):
        position = 5 + 172 * i
        header = unpack_header(volumes[0][position:position + 172])
        print("file.%d.at=%d" % (i, position))
        first, last = header["FirstVolume"], header["LastVolume"]
        data = b""
        for volume in range(first, last + 1):
            start = header["DataStart"] if volume == first else 0
            end = header["LastByte"] + 1 if volume == last else len(volumes[volume - 1])
            data += volumes[volume - 1][start:end]
        report(outdir, i, header, data)


def parse_entry(entry):
    parts = entry.split("|")
    content = open(parts[1], "rb").read()
    size = int(parts[5]) if len(parts) > 5 else len(content)
    return parts[0], content, int(parts[2]), parts[3], float(parts[4]), size


def build(path, offset, entries):
    out = bytearray(b"\xEE" * offset)
    out += HEAD.pack(len(entries), 0)
    for number, entry in enumerate(entries, 1):
        name, content, file_id, version, date, size = parse_entry(entry)
        data = zlib.compress(content, 6)
        at = len(out) - offset
        start = at + 172
        end = start + len(data)
        out += pack_header(number, date, 0, end - 1, name, end, size, start, len(data), 0, file_id, version)
        out += data
    with open(path, "wb") as f:
        f.write(out)


def build_set(folder, name, capacity, entries):
    os.makedirs(folder, exist_ok=True)
    files = [parse_entry(e) for e in entries]
    datas = [zlib.compress(content, 6) for _, content, _, _, _, _ in files]
    stream = bytearray(5 + 172 * len(files))
    places = []
    for data in datas:
        places.append((len(stream), len(stream) + len(data) - 1))
        stream += data
    # Volume v (from 1) holds the stream's bytes [capacity*(v-1), capacity*v).
    def where(offset):
        return offset // capacity + 1, offset % capacity
    HEAD.pack_into(stream, 0, len(files), 1)
    for i, ((stored, content, file_id, version, date, size), (first, last)) in enumerate(zip(files, places)):
        first_volume, data_start = where(first)
        last_volume, last_byte = where(last)
        at = 5 + 172 * i
        stream[at:at + 172] = pack_header(i + 1, date, last_volume, last_byte, stored, at + 172, size,
                                          data_start, len(datas[i]), first_volume, file_id, version)
        print("file.%d.FirstVolume=%d" % (i, first_volume))
        print("file.%d.LastVolume=%d" % (i, last_volume))
    volumes = (len(stream) + capacity - 1) // capacity
    for v in range(volumes):
        with open("%s/%s.%d" % (folder, name, v + 1), "wb") as f:
            f.write(stream[v * capacity:(v + 1) * capacity])
    print("volumes=%d" % volumes)


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "inspect":
        inspect(args[0], args[1], int(args[2]) if len(args) > 2 else 0)
    elif command == "inspect-set":
        inspect_set(args[0], args[1:])
    elif command == "build":
        build(args[0], int(args[1]), args[2:])
    elif command == "build-set":
        build_set(args[0], args[1], int(args[2]), args[3:])
    else:
        sys.exit("unknown command " + command)


main()
