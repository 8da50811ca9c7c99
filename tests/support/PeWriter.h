// Writes small PE images for the tests: headers, one ".rsrc" section and a
// resource tree of type -> name 1 -> language 0x409 -> data. The offsets of
// the parts are given back so that tests can damage them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TPeResource {
    uint16_t Type = 0;
    std::vector<uint8_t> Data;
};

struct TPeImage {
    std::vector<uint8_t> Bytes;
    size_t PeHeader = 0;      // "PE\0\0"
    size_t ResourceEntry = 0; // the data directory entry of the resources
    size_t SectionTable = 0;
    size_t Tree = 0;        // the root resource directory
    size_t DataEntries = 0; // the first data entry (16 bytes each)
};

TPeImage WritePeImage(const std::vector<TPeResource>& resources, bool pe32Plus = false);

// Little-endian stores into a byte vector, for damaging images.
void StoreU16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);
void StoreU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// A PE image whose version resource carries FileVersion, written to a file of
// the machine (its folders made).
void WriteVersionedImage(const std::string& windowsPath, const std::string& fileVersion);
