#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Reads the level files of a map editor: data modules ("assets.levels.forest" is
// assets/levels/forest.json) loaded through the library's module resolver. Of a level it reads
// only `layers` (each with `items`) and `links` ({from, to} pairs of link identifiers); the rest
// passes through untouched. Items are linked through their `linkId` (a number or a text; 1 and "1"
// differ): an item gains `linksTo` (the items it links to, in the order of the links) and
// `linksFrom` (the items linking to it). A level is linked once, however often it is read.
//
// Linked items refer to each other, so the module unlinks the items still linked when it goes
// (at the end of the run), and a read level is freed with its data.
class GVDameReader : public Module {
public:
    // At most this many problems of one level are printed, then how many more there were.
    static constexpr int kMaxWarnings = 20;

    ~GVDameReader() override;

    // The linked level, or nothing (with the loader's message) when the path does not load or
    // holds no table. A layer without items, an item that is no table and a link naming no item
    // are skipped with a warning; the rest is linked.
    TablePtr readFile(const std::string& path);

    // Links a loaded level in place, once; what readFile does after loading.
    void link(const TablePtr& level);

private:
    bool isLinked(const TablePtr& level) const;

    std::vector<std::weak_ptr<Table>> linkedLevels_;
    std::vector<std::weak_ptr<Table>> linkedItems_;
};

}  // namespace gv
