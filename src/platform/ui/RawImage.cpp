#include "platform/ui/RawImage.h"

#include "platform/object/Register.h"
#include "platform/ui/UIMeshWriter.h"

namespace br {

BR_REGISTER_COMPONENT(RawImage, .fields = FieldTable::Of<RawImage>()
                                              .Inherit<Graphic>()
                                              .Add("texture", &RawImage::texture)
                                              .Add("uvRect", &RawImage::uvRect))

void RawImage::Populate(UIMeshWriter& out, const UIRect& rect) {
    // Texture rows run top first, so the bottom of the shown part is the larger v.
    const glm::vec2 uvMin(uvRect.x, 1 - uvRect.y);
    const glm::vec2 uvMax(uvRect.x + uvRect.z, 1 - (uvRect.y + uvRect.w));
    out.Rect(rect, uvMin, uvMax, drawColor(), {texture, false});
}

}  // namespace br
