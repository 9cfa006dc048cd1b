// Land under rippling paint. vExtra is x, the depth below the paint's surface, the paint's brightness and the height
// of its ripples, in canvas units; without ripples the land is bare.
#include "canvas_common.glsl"

#ifndef VERTEX
uniform vec4 _PaintColor;

void main() {
    float ripple = sin(vExtra.x * 0.017 + uTime.y * 1.7) + 0.45 * sin(vExtra.x * 0.036 - uTime.y * 2.3);
    float depth = vExtra.y + ripple * vExtra.w;
    float pixel = max(fwidth(depth), 1e-3);
    float painted = smoothstep(-pixel, pixel, depth) * step(1.0, vExtra.w);
    float crest = 1.0 - smoothstep(11.0 - pixel, 11.0 + pixel, depth);
    vec3 paint = mix(_PaintColor.rgb, vec3(1.0), 0.25 * crest) * vExtra.z;

    vec4 color = CanvasFinish(vec4(1.0));
    fragColor = vec4(mix(color.rgb, paint, painted), color.a);
}
#endif
