#pragma once
// What a record kept by the framework save manager provides: its JSON text on save, its
// state from stored text on load (empty text: a new record), and a notice once every
// record is loaded. DataChanged marks it for the next save.
#include <string>

namespace Orvane {

class ISaveData {
  public:
    virtual ~ISaveData() = default;
    virtual std::string GetData() const = 0;
    virtual void SetData(const std::string& json) = 0;
    virtual void OnAllDataLoaded() {}
    // The participant registers itself with the save manager.
    virtual void RegisterSaveData() {}
    bool DataChanged = false;
};

} // namespace Orvane
