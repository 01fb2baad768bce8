#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Colour.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ImageSheet.hpp"
#include "platform/display/Mask.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Text.hpp"
#include "platform/files/Folders.hpp"

// The display layer's factories. Every object is inserted into the given parent, or into the
// stage when the parent is null. Files are read from the resource folder unless a base is given;
// a file that cannot be read gives nothing and a warning.
namespace platform::display {

Stage& stage();
const GroupPtr& stageGroup();

GroupPtr newGroup(const GroupPtr& parent = nullptr);
// Rectangles are placed by their top-left corner and positioned by their centre.
std::shared_ptr<Rect> newRect(const GroupPtr& parent, double left, double top, double width,
                              double height);
std::shared_ptr<RoundedRect> newRoundedRect(const GroupPtr& parent, double left, double top,
                                            double width, double height, double cornerRadius);
std::shared_ptr<Circle> newCircle(const GroupPtr& parent, double x, double y, double radius);
std::shared_ptr<Line> newLine(const GroupPtr& parent, double x1, double y1, double x2, double y2);

// An image file at its own size in pixels, centred on the parent's origin.
std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& file,
                                Folders::Base base = Folders::Base::Resource);
// An image file shown at a given size: a double-resolution variant of the file replaces it on
// outputs whose scale reaches the variant's threshold.
std::shared_ptr<Image> newImageRect(const GroupPtr& parent, const std::string& file, double width,
                                    double height, Folders::Base base = Folders::Base::Resource);

// An image sheet from a picture file and a descriptor's `sheet` record; the picture's variant
// follows the output scale and the frames are mapped onto it.
ImageSheetPtr newImageSheet(const std::string& file, const gv::TablePtr& sheet,
                            Folders::Base base = Folders::Base::Resource);
// A frame of a sheet at its stored size, or at a given size.
std::shared_ptr<SheetImage> newImage(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                     std::size_t frame);
std::shared_ptr<SheetImage> newImageRect(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                         std::size_t frame, double width, double height);

// A sprite from sequence data: one sequence record or a list of them.
SpritePtr newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                    const gv::TablePtr& sequenceData);
SpritePtr newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                    std::vector<SpriteSequence> sequences);

// A text centred on the parent's origin.
TextPtr newText(const GroupPtr& parent, TextOptions options);
TextPtr newEmbossedText(const GroupPtr& parent, TextOptions options);

MaskPtr newMask(const std::string& file, Folders::Base base = Folders::Base::Resource);
// A gradient from one colour to another in a direction ("down", "up", "left", "right"; "down"
// when the name is unknown).
Gradient newGradient(const Colour& from, const Colour& to, const std::string& direction = "down");

}  // namespace platform::display
