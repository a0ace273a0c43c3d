#pragma once
// Resolves the node handles of a loaded scatter object once the whole scene exists.
#include <max.h>
#include <vector>

class VerdigoToolObject;

class MPPostLoadCB : public PostLoadCallback {
public:
    explicit MPPostLoadCB(VerdigoToolObject* object) : obj(object) {}
    // Runs once; deletes the callback on every path.
    void proc(ILoad* iload) override;

    VerdigoToolObject* obj;
    std::vector<ULONG> srcs;
    // Source slots the file claimed after those of srcs but did not hold: they resolve to no node.
    size_t missingSourceSlots = 0;
    std::vector<ULONG> surfs;
};
