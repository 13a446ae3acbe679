vs.1.0
; Screen-space quad: the position is already in clip space and passes through;
; the texture coordinate comes from v7.
mov oPos, v0
mov oT0.xy, v7
