; SHOW [M] K: fills the 80x25 text screen with every code, cell i holding
; code (i + K) mod 256 in light grey on black, hides the cursor and waits for
; the key of K's last digit, so that a test can compare the picture with the
; font's glyphs and then let it end. With M it sets text mode 3 first (int
; 10h AH=00h), as programs that reset the screen do. Each K gives its own
; picture, so that a test sees which run of SHOW is on the screen.
;
; SHOW G sets the graphics mode 13h, paints its last 20 rows white and
; waits for the key g, leaving the screen in that mode: the rest of the
; picture stays black unless something wrote into the video memory after
; the mode set.
;
; Other keys are passed over: a key that a test typed again, not knowing
; whether the first reached the program, never ends the next one.

        cpu     8086
        org     100h

        mov     si, 81h                 ; the command tail
        xor     bx, bx                  ; K
        xor     di, di                  ; set the mode first
.next:  lodsb
        cmp     al, 13
        je      .parsed
        cmp     al, 'G'
        je      graphics
        cmp     al, 'M'
        jne     .digit
        inc     di
        jmp     .next
.digit: sub     al, '0'
        cmp     al, 9
        ja      .next
        mov     cl, al                  ; K = K * 10 + digit
        mov     ax, bx
        mov     dx, 10
        mul     dx
        xor     ch, ch
        add     ax, cx
        mov     bx, ax
        jmp     .next
.parsed:
        mov     ax, bx                  ; the key: K's last digit
        mov     cl, 10
        div     cl
        add     ah, '0'
        mov     [key], ah
        or      di, di
        jz      .fill
        mov     ax, 0003h
        int     10h
.fill:  mov     ah, 01h                 ; no cursor
        mov     cx, 2000h
        int     10h
        mov     ax, 0B800h
        mov     es, ax
        xor     di, di
        mov     cx, 80 * 25
        mov     al, bl
        mov     ah, 07h
        cld
.cell:  stosw
        inc     al
        loop    .cell
        jmp     wait_key

graphics:
        mov     byte [key], 'g'
        mov     ax, 0013h
        int     10h
        mov     ax, 0A000h
        mov     es, ax
        mov     di, 180 * 320
        mov     cx, 20 * 320
        mov     al, 15
        cld
        rep     stosb
wait_key:
        xor     ah, ah
        int     16h
        cmp     al, [key]
        jne     wait_key
        mov     ax, 4C00h
        int     21h

key:    db      0
