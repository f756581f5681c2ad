/*
 * Decodes the embedded pad images once into a PadPictures value, which the pads then copy and
 * share.
 */
#include "editor/PadPictures.h"

#include "editor/EmbeddedPicture.h"

#include <BinaryData.h>

PadPictures PadPictures::decode()
{
    using namespace BinaryData;
    // The images are listed in the same order as the struct's fields, normal to lockClosed,
    // because the braces fill the fields by position.
    return { EmbeddedPicture::load (pad_normal_png, pad_normal_pngSize),
             EmbeddedPicture::load (pad_randomizing_png, pad_randomizing_pngSize),
             EmbeddedPicture::load (pad_locked_png, pad_locked_pngSize),
             EmbeddedPicture::load (pad_locked_flash_png, pad_locked_flash_pngSize),
             EmbeddedPicture::load (pad_flash_png, pad_flash_pngSize),
             EmbeddedPicture::load (pad_lock_open_png, pad_lock_open_pngSize),
             EmbeddedPicture::load (pad_lock_closed_png, pad_lock_closed_pngSize) };
}
