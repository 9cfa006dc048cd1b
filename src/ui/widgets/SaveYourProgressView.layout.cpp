#include "ui/widgets/SaveYourProgressView.h"

#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<SaveYourProgressView> SaveYourProgressView::Build(Node& parent) {
    // Room between the title and the note for the strokes that Nastaliq draws far below and above its lines.
    const auto block = Column(parent, 30.f).Named("SaveYourProgress");
    const auto banner = Row(block, 16.f);
    Icon(banner, "cloud", 72.f);
    Text(banner, "SaveYourProgress/Title");
    Note(block, "SaveYourProgress/Description");
    return block.Add<SaveYourProgressView>();
}

} // namespace Corvel
