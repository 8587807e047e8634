// Fuzz target: any bytes as a PCX file. Reads its header and draws it into
// the emulated video memory as the viewer does, then puts the text screen back.
#include "fuzz_support.h"
#include "pcx/pcx.h"
#include "platform/video/graphics.h"
#include "platform/video/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_drive();
    fuzz::write_file(fuzz::drive_c() + "/P.PCX", data, size);
    graph_reset();
    graph_register_driver();
    fuzz::run_headless([] {
        if (read_pcx_header("C:\\P.PCX") == 0 && pcx_file) {
            std::fclose(pcx_file);
            pcx_file = nullptr;
        }
    });
    fuzz::run_headless([size] {
        headless_keys({HEADLESS_WAIT, 0x011B});
        if (show_pcx_draw("C:\\P.PCX", size & 1 ? "Thomas Edward HARTWELL" : nullptr)) show_pcx_close();
    });
    if (vga_mode != VIDEO_TEXT_MODE) show_pcx_close();
    return 0;
}
