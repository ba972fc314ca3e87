// The host's part in writing and reading GML.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "geometry/records.hpp"
#include "support/bytes.hpp"
#include "vxgeo/gml.h"

// The written lines joined; nothing when writing fails.
inline std::string gml_of(owned_geometry& geometry, int level = 0) {
    owned_list<char*> lines;
    const int written = gx_xml_publish_geom(geometry.get(), level, &lines.slot());
    std::string text;
    for (char* line : lines) text += take_bytes(line, std::strlen(line)) + "\n";
    return written ? text : "";
}

// The elements of a document in the order of their end tags.
class element_chain {
public:
    explicit element_chain(const std::string& document) {
        for (size_t end = 0; (end = document.find("</", end)) != std::string::npos; end += 2) {
            const size_t start = document.rfind('>', end) + 1;
            texts_.emplace_back(document.substr(end + 2, document.find('>', end) - end - 2),
                                document.substr(start, end - start));
        }
        elements_.resize(texts_.size());
        for (size_t i = 0; i < texts_.size(); ++i) {
            elements_[i] = {texts_[i].first.c_str(), texts_[i].second.c_str(), nullptr,
                            i + 1 < texts_.size() ? &elements_[i + 1] : nullptr};
        }
    }

    // The reader's result, or 99 when it fails.
    int read_into(owned_geometry& geometry) const {
        int result = 0;
        return gx_xml_cast_to_geometry(elements_.data(), geometry.get(), GX_XML_ALLOW_TEXT_GEOMETRY, &result) ? result
                                                                                                              : 99;
    }

private:
    std::vector<std::pair<std::string, std::string>> texts_;
    std::vector<gx_xml_element> elements_;
};
