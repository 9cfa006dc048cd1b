#pragma once

/// Hands out queues in turn to the undersides of areas that are being revealed, so that a later one covers an earlier.
namespace Corvel::ZoneCreationShadowRenderQueue {

int Claim();
void Release();
/// Forgets every claim, for a fresh start.
void ResetStaticState();

} // namespace Corvel::ZoneCreationShadowRenderQueue
