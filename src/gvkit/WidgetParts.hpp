#pragma once

#include <string>
#include <string_view>

#include "gvkit/GVStyle.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Mask.hpp"

// Pieces shared by the toolkit's bars and timed buttons.
namespace gv {

// The sign (-1, 0 or 1) of one component ("x" or "y") of an orientation option; 0 when absent.
int orientationSign(const TablePtr& orientation, const char* axis);

// Raises "ERROR : <module> : <operation> - the option <key> is required" when the option is
// absent.
void requireOption(const TablePtr& options, const char* key, std::string_view module,
                   std::string_view operation);

// The reference point named by an option, which must be one of the nine names.
platform::ReferencePoint requiredReferencePoint(const TablePtr& options, const char* key,
                                                std::string_view module,
                                                std::string_view operation);

// A bitmap mask from an image file of the resource folder; a name without an extension is found
// with ".png" added. Nothing (after the display layer's warning) when the file cannot be read.
platform::MaskPtr loadBitmapMask(const std::string& file);

// The image of a descriptor; a descriptor that makes nothing is an error naming `what`.
platform::DisplayObjectPtr requiredImage(GVStyle& style, const ImageDescriptor& descriptor,
                                         std::string_view module, std::string_view operation,
                                         const std::string& what);

// The distance between two points.
double distanceBetween(double x1, double y1, double x2, double y2);

}  // namespace gv
