// InfoWindow: the lesson window of the training mode: a word-wrapped title, content lines (one
// text per line slot) and pictures placed at fixed slots (ImgCont). Its next button
// (InfoWindowNextButton) calls MyNext, which sends "NextInfo" to control_obj at most once per
// second of real time.
//
// Guarantees: more texts than line slots show only as many as there are slots; fewer leave the
// other slots empty; a picture slot index outside the slots is skipped. ClearPanel destroys the
// pictures shown. Not here: hiding the objective arrow while a page shows and showing it again
// when the window is hidden (the arrow is not built yet), and the VR laser pointer (the VR switch
// is off).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class TextMesh;

// A picture slot of the lesson window.
struct ImgCont {
    Ref<Transform> holder;           // where a picture goes
    Ref<GameObject> instantiated_obj;  // the picture shown there
    static void Reflect(TypeBuilder<ImgCont>& t) {
        PW_FIELD(t, holder);
        PW_FIELD(t, instantiated_obj);
    }
};

// A picture of a lesson page (the training mode owns them).
struct ContentImage {
    int pos = 0;                     // index of the slot in InfoWindow::content_img
    Ref<GameObject> img;             // the picture's template
    static void Reflect(TypeBuilder<ContentImage>& t) {
        PW_FIELD(t, pos);
        PW_FIELD(t, img);
    }
};

class InfoWindow final : public Behaviour {
public:
    Ref<TextMesh> title;
    std::vector<Ref<TextMesh>> content_txt;   // one per line slot
    std::vector<ImgCont> content_img;
    int content_length = 40;                  // characters
    int title_length = 30;
    Ref<GameObject> control_obj;              // receives "NextInfo" (the training mode)
    float next_stop_time = 0;                 // real time before which a further "next" is ignored

    static void Reflect(TypeBuilder<InfoWindow>& t);

    void UpdatePanel(const std::string& title_, const std::vector<std::string>& content_,
                     const std::vector<ContentImage>* img_ = nullptr);
    void ClearPanel();
    void MyNext();

    const std::string& TitleShown() const { return title_t_; }

    static constexpr float kNextCooldownSeconds = 1.0f;

private:
    std::string title_t_, content_t_;
    std::string cnt_, ttl_;                   // the last texts that needed wrapping, before wrapping
};

}  // namespace pw
