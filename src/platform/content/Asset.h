#pragma once
// Assets are content shared by everything that refers to them: loaded once per process from
// their file under assets/, kept while anything holds them, and unloaded when nothing does.
// A DataAsset is a typed record of authored fields (the tuning asset, shop items, boosters);
// a TextAsset is a plain text file (name lists). Asset is a virtual base, so one asset can be
// both a data asset and another kind (a render texture is authored as data and drawn as a
// texture) and still be one Asset.

#include <string>

#include "platform/object/TypeInfo.h"

namespace br {

class Asset {
public:
    virtual ~Asset() = default;
    // The path it was loaded from, relative to assets/ ("data/Settings.json"); empty for a
    // runtime copy.
    const std::string& path() const { return path_; }

private:
    friend class Assets;
    std::string path_;
};

class DataAsset : public virtual Asset {
public:
    virtual const TypeInfo& type() const = 0;
};

class TextAsset final : public Asset {
public:
    std::string text;
};

}  // namespace br
