#pragma once

namespace qrv::kit {

// A plug-in's options window, as the kit keeps it: whatever toolkit draws it, the kit only asks whether it
// is still open and brings it to the front.
class OptionsWindow {
public:
    virtual ~OptionsWindow() = default;
    virtual bool Visible() const = 0;
    virtual void Show() = 0;  // and bring it to the front
};

}  // namespace qrv::kit
