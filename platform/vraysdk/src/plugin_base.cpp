/*
 * Keeps a plug-in's registered interfaces in the order added, finds them by id, and deletes only
 * the owned ones when the plug-in goes.
 */
#include <vrayinterface.h>

#include <algorithm>

namespace VUtils {

void PluginInterface::releaseInterface()
{
    if (PluginBase* plugin = getPlugin()) plugin->releaseInterface(this);
}

PluginBase::~PluginBase()
{
    for (const Entry& entry : interfaces_) {
        if (entry.owned) delete entry.iface;
    }
}

void PluginBase::addInterface(PluginInterface* iface, int owned)
{
    // Null is skipped, so the lookup can call through every entry.
    if (iface) interfaces_.push_back(Entry{iface, owned});
}

void PluginBase::removeInterface(PluginInterface* iface)
{
    interfaces_.erase(std::remove_if(interfaces_.begin(), interfaces_.end(),
                                     [iface](const Entry& entry) { return entry.iface == iface; }),
                      interfaces_.end());
}

PluginInterface* PluginBase::newInterface(InterfaceID id)
{
    for (const Entry& entry : interfaces_) {
        // When two entries share an id, the one added first wins.
        if (entry.iface->getInterfaceID() == id) return entry.iface;
    }
    return nullptr;
}

} // namespace VUtils
