/*
 * Fills string-table blocks from Id=Text lines. Each id goes to block StringBlockOf(id) at slot id
 * % kStringsPerBlock, and a slot that is still empty marks an id not yet given.
 */
#include "tools/ResourceEmbedder/StringTableSource.h"

#include "platform/rtl/Exceptions.h"
#include "tools/ResourceEmbedder/KeyValueLines.h"

void AddStringTableSource(const std::string& text, std::map<WORD, TStringBlock>& blocks)
{
    ForEachKeyValueLine(text, [&](int32_t line, const std::string& key, const std::string& value) {
        const std::optional<WORD> id = DecimalWord(key);
        if (!id)
            throw Exception("line " + std::to_string(line) + ": string id " + key + " is not a number 0..65535");
        // Refusing empty texts is what lets an empty slot mean "unused" in the duplicate check
        // below.
        if (value.empty())
            throw Exception("line " + std::to_string(line) + ": string " + key + " is empty");
        // operator[] creates the block on its first use.
        std::string& slot = blocks[StringBlockOf(*id)][*id % kStringsPerBlock];
        if (!slot.empty())
            throw Exception("line " + std::to_string(line) + ": string " + key + " is defined twice");
        slot = value;
    });
}
