#pragma once
// One remote-configuration value as the server sent it, read as the type its key needs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cloud/cloud_sdk.h"

namespace Orvane::CloudService {

class RemoteConfigDataHelper {
  public:
    explicit RemoteConfigDataHelper(platform::ConfigValue value) : mValue(std::move(value)) {}

    bool GetBooleanValue() const { return mValue.asBool(); }
    std::vector<uint8_t> GetByteArrayValue() const { return mValue.asBytes(); }
    double GetDoubleValue() const { return mValue.asDouble(); }
    int64_t GetLongValue() const { return mValue.asLong(); }
    const std::string& GetStringValue() const { return mValue.text; }

    platform::ConfigValue mValue;
};

} // namespace Orvane::CloudService
