#pragma once
// The parent-transform provider the scatter node's render instance registers on the core while a
// source's render object creates one painted instance: it answers per render thread.
#include <cstdlib>
#include <cstring>
#include <vraygeom.h>

#include "render_records.h"

// A growable array of plain entries, sized to the render's thread count.
template <typename T>
struct PerThreadTable {
    int count = 0;
    int growStep = 100;
    int capacity = 0;
    T* data = nullptr;

    PerThreadTable() = default;
    PerThreadTable(const PerThreadTable&) = delete;
    PerThreadTable& operator=(const PerThreadTable&) = delete;
    ~PerThreadTable() { release(); }

    // Grows the storage when n exceeds it (keeping the entries in use), then uses n entries.
    void resize(int n)
    {
        if (n > capacity) {
            int newCapacity = n;
            if (growStep >= 1) {
                newCapacity = n + growStep - n % growStep;
            } else if (capacity >= 1) {
                newCapacity = capacity;
                while (newCapacity < n) newCapacity *= 2;
            }
            T* grown = static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(newCapacity)));
            if (count > 0) std::memcpy(grown, data, sizeof(T) * static_cast<size_t>(count));
            std::free(data);
            data = grown;
            capacity = newCapacity;
        }
        count = n < 0 ? 0 : n;
    }

    void clear()
    {
        for (int i = 0; i < count; ++i) data[i] = T();
    }

    void release()
    {
        std::free(data);
        data = nullptr;
        count = 0;
        capacity = 0;
    }
};

class MPInstancerParentTM : public VUtils::VRenderParentTransform4 {
public:
    ~MPInstancerParentTM() override;

    void getTransform(VUtils::VRayTransform& tm) override;
    int isWorldTransform() override { return 1; }
    Mtl* getMaterial() override;
    int getHasInstance() override;
    VUtils::VRenderInstance* getFirstInstance() override;
    void getTimeInterval(double* start, double* end) override;

    // Sizes every table to the render's thread count (at least one entry) and clears the entries.
    void resizeThreadTables(VUtils::VRayCore* vray);
    // The calling thread's entry index, or -1 when the thread has none in the sized tables.
    int threadIndex() const;
    // Writes the calling thread's four entries; false for a thread without entries, which writes nothing.
    bool setThreadEntries(InstanceRenderRecord* record, VUtils::VRenderInstance* firstInstance);

    PerThreadTable<InstanceRenderRecord*> recordTable;
    PerThreadTable<Mtl*> materialTable;
    PerThreadTable<int> hasInstanceTable;
    PerThreadTable<VUtils::VRenderInstance*> firstInstanceTable;
    VUtils::ThreadIndexSource* threadIndexSource = nullptr;
};
