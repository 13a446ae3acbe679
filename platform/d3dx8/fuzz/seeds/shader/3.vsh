vs.1.1
; lighting
m4x4 r0, v0, c0 // position
mov oPos, r0
m3x4 oT3, v1, c20
m4x3 oT4.xyz, v1, c24
m3x2 oT5.xy, v1, c28
sub oD1, v5, c3
exp oT6, v2.x
log oT7, v2.y
