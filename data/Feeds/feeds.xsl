<?xml version="1.0" encoding="UTF-8"?>
<!--
  Rindle's page for a stored feed: RSS 0.90, 0.91-0.94 and 2.0, RSS 1.0 (RDF) and Atom 0.3 and 1.0.
  The channel's title, description and link, then every item: its title as a link, its date and
  its content as HTML. Content that a feed carries as escaped HTML is written out unescaped, so it
  reads as the feed's author meant it; the pane runs no script on these pages.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
    xmlns:rss1="http://purl.org/rss/1.0/"
    xmlns:rss09="http://my.netscape.com/rdf/simple/0.9/"
    xmlns:atom="http://www.w3.org/2005/Atom"
    xmlns:atom03="http://purl.org/atom/ns#"
    xmlns:content="http://purl.org/rss/1.0/modules/content/"
    xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:xhtml="http://www.w3.org/1999/xhtml"
    exclude-result-prefixes="rdf rss1 rss09 atom atom03 content dc xhtml">

  <xsl:output method="html" encoding="UTF-8" indent="no"
      doctype-system="about:legacy-compat"/>

  <!-- ===== the page ===== -->

  <xsl:template match="/">
    <xsl:variable name="title">
      <xsl:call-template name="channel-title"/>
    </xsl:variable>
    <html>
      <head>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <meta name="color-scheme" content="light dark"/>
        <title><xsl:value-of select="normalize-space($title)"/></title>
        <style><xsl:call-template name="css"/></style>
      </head>
      <body>
        <xsl:choose>
          <xsl:when test="rss/channel"><xsl:apply-templates select="rss/channel"/></xsl:when>
          <xsl:when test="rdf:RDF"><xsl:apply-templates select="rdf:RDF"/></xsl:when>
          <xsl:when test="atom:feed"><xsl:apply-templates select="atom:feed"/></xsl:when>
          <xsl:when test="atom03:feed"><xsl:apply-templates select="atom03:feed"/></xsl:when>
          <xsl:otherwise>
            <main class="feed"><header class="channel">
              <h1>Not a feed</h1>
              <p class="about">This file is neither RSS nor Atom, so there is nothing to show.</p>
            </header></main>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="channel-title">
    <xsl:choose>
      <xsl:when test="rss/channel"><xsl:value-of select="rss/channel/title"/></xsl:when>
      <xsl:when test="rdf:RDF/rss1:channel"><xsl:value-of select="rdf:RDF/rss1:channel/rss1:title"/></xsl:when>
      <xsl:when test="rdf:RDF/rss09:channel"><xsl:value-of select="rdf:RDF/rss09:channel/rss09:title"/></xsl:when>
      <xsl:when test="atom:feed"><xsl:value-of select="atom:feed/atom:title"/></xsl:when>
      <xsl:when test="atom03:feed"><xsl:value-of select="atom03:feed/atom03:title"/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- ===== RSS 0.91 to 2.0 ===== -->

  <xsl:template match="rss/channel">
    <main class="feed">
      <xsl:call-template name="masthead">
        <xsl:with-param name="title" select="title"/>
        <xsl:with-param name="link" select="link"/>
        <xsl:with-param name="description" select="description"/>
        <xsl:with-param name="image" select="image/url"/>
      </xsl:call-template>
      <xsl:for-each select="item">
        <xsl:call-template name="entry">
          <xsl:with-param name="title" select="title"/>
          <xsl:with-param name="link" select="(link | guid[not(../link)][@isPermaLink = 'true' or not(@isPermaLink)][starts-with(., 'http')])[1]"/>
          <xsl:with-param name="date" select="(pubDate | dc:date)[1]"/>
          <xsl:with-param name="author" select="(dc:creator | author)[1]"/>
          <xsl:with-param name="html" select="(content:encoded | description[not(../content:encoded)])[1]"/>
        </xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="empty-note">
        <xsl:with-param name="count" select="count(item)"/>
      </xsl:call-template>
    </main>
  </xsl:template>

  <!-- ===== RSS 1.0 and 0.90 (RDF) ===== -->

  <xsl:template match="rdf:RDF">
    <main class="feed">
      <xsl:variable name="channel" select="rss1:channel | rss09:channel"/>
      <xsl:call-template name="masthead">
        <xsl:with-param name="title" select="$channel/rss1:title | $channel/rss09:title"/>
        <xsl:with-param name="link" select="$channel/rss1:link | $channel/rss09:link"/>
        <xsl:with-param name="description" select="$channel/rss1:description | $channel/rss09:description"/>
        <xsl:with-param name="image" select="(rss1:image/rss1:url | rss09:image/rss09:url)[1]"/>
      </xsl:call-template>
      <xsl:for-each select="rss1:item | rss09:item">
        <xsl:call-template name="entry">
          <xsl:with-param name="title" select="rss1:title | rss09:title"/>
          <xsl:with-param name="link" select="(rss1:link | rss09:link | @rdf:about[not(../rss1:link or ../rss09:link)])[1]"/>
          <xsl:with-param name="date" select="dc:date"/>
          <xsl:with-param name="author" select="dc:creator"/>
          <xsl:with-param name="html" select="(content:encoded | rss1:description[not(../content:encoded)] | rss09:description)[1]"/>
        </xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="empty-note">
        <xsl:with-param name="count" select="count(rss1:item | rss09:item)"/>
      </xsl:call-template>
    </main>
  </xsl:template>

  <!-- ===== Atom 1.0 ===== -->

  <xsl:template match="atom:feed">
    <main class="feed">
      <xsl:call-template name="masthead">
        <xsl:with-param name="title" select="atom:title"/>
        <xsl:with-param name="link" select="(atom:link[@rel = 'alternate' or not(@rel)]/@href)[1]"/>
        <xsl:with-param name="description" select="atom:subtitle"/>
        <xsl:with-param name="image" select="(atom:logo | atom:icon)[1]"/>
      </xsl:call-template>
      <xsl:for-each select="atom:entry">
        <xsl:call-template name="atom-entry">
          <xsl:with-param name="title" select="atom:title"/>
          <xsl:with-param name="link" select="(atom:link[@rel = 'alternate' or not(@rel)]/@href)[1]"/>
          <xsl:with-param name="date" select="(atom:published | atom:updated)[1]"/>
          <xsl:with-param name="author" select="atom:author/atom:name"/>
          <xsl:with-param name="body" select="(atom:content | atom:summary[not(../atom:content)])[1]"/>
        </xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="empty-note">
        <xsl:with-param name="count" select="count(atom:entry)"/>
      </xsl:call-template>
    </main>
  </xsl:template>

  <!-- ===== Atom 0.3 ===== -->

  <xsl:template match="atom03:feed">
    <main class="feed">
      <xsl:call-template name="masthead">
        <xsl:with-param name="title" select="atom03:title"/>
        <xsl:with-param name="link" select="(atom03:link[@rel = 'alternate' or not(@rel)]/@href)[1]"/>
        <xsl:with-param name="description" select="atom03:tagline"/>
        <xsl:with-param name="image" select="atom03:logo"/>
      </xsl:call-template>
      <xsl:for-each select="atom03:entry">
        <xsl:call-template name="atom-entry">
          <xsl:with-param name="title" select="atom03:title"/>
          <xsl:with-param name="link" select="(atom03:link[@rel = 'alternate' or not(@rel)]/@href)[1]"/>
          <xsl:with-param name="date" select="(atom03:issued | atom03:modified | atom03:created)[1]"/>
          <xsl:with-param name="author" select="atom03:author/atom03:name"/>
          <xsl:with-param name="body" select="(atom03:content | atom03:summary[not(../atom03:content)])[1]"/>
        </xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="empty-note">
        <xsl:with-param name="count" select="count(atom03:entry)"/>
      </xsl:call-template>
    </main>
  </xsl:template>

  <!-- ===== shared pieces ===== -->

  <xsl:template name="masthead">
    <xsl:param name="title"/>
    <xsl:param name="link"/>
    <xsl:param name="description"/>
    <xsl:param name="image"/>
    <header class="channel">
      <xsl:if test="starts-with(normalize-space($image), 'http')">
        <img class="logo" alt="" src="{normalize-space($image)}"/>
      </xsl:if>
      <h1>
        <xsl:choose>
          <xsl:when test="normalize-space($title)"><xsl:value-of select="normalize-space($title)"/></xsl:when>
          <xsl:otherwise>Untitled feed</xsl:otherwise>
        </xsl:choose>
      </h1>
      <xsl:if test="normalize-space($description)">
        <p class="about"><xsl:value-of select="normalize-space($description)"/></p>
      </xsl:if>
      <xsl:if test="normalize-space($link)">
        <p class="site"><a href="{normalize-space($link)}"><xsl:value-of select="normalize-space($link)"/></a></p>
      </xsl:if>
    </header>
  </xsl:template>

  <xsl:template name="heading">
    <xsl:param name="title"/>
    <xsl:param name="link"/>
    <xsl:param name="date"/>
    <xsl:param name="author"/>
    <h2>
      <xsl:variable name="text">
        <xsl:choose>
          <xsl:when test="normalize-space($title)"><xsl:value-of select="normalize-space($title)"/></xsl:when>
          <xsl:otherwise>(untitled)</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="normalize-space($link)"><a href="{normalize-space($link)}"><xsl:value-of select="$text"/></a></xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </h2>
    <xsl:if test="normalize-space($date) or normalize-space($author)">
      <p class="meta">
        <xsl:if test="normalize-space($date)">
          <time><xsl:value-of select="normalize-space($date)"/></time>
        </xsl:if>
        <xsl:if test="normalize-space($date) and normalize-space($author)">
          <xsl:text> · </xsl:text>
        </xsl:if>
        <xsl:value-of select="normalize-space($author)"/>
      </p>
    </xsl:if>
  </xsl:template>

  <!-- An RSS item: its text is HTML written escaped (the usual way) or plain text. -->
  <xsl:template name="entry">
    <xsl:param name="title"/>
    <xsl:param name="link"/>
    <xsl:param name="date"/>
    <xsl:param name="author"/>
    <xsl:param name="html"/>
    <article class="item">
      <xsl:call-template name="heading">
        <xsl:with-param name="title" select="$title"/>
        <xsl:with-param name="link" select="$link"/>
        <xsl:with-param name="date" select="$date"/>
        <xsl:with-param name="author" select="$author"/>
      </xsl:call-template>
      <xsl:if test="normalize-space($html) or $html/*">
        <div class="content">
          <xsl:choose>
            <!-- Unescaped XHTML inside the element. -->
            <xsl:when test="$html/*"><xsl:copy-of select="$html/node()"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="$html" disable-output-escaping="yes"/></xsl:otherwise>
          </xsl:choose>
        </div>
      </xsl:if>
    </article>
  </xsl:template>

  <!-- An Atom entry: content type text, html (escaped), xhtml (a div of markup); 0.3 uses mode. -->
  <xsl:template name="atom-entry">
    <xsl:param name="title"/>
    <xsl:param name="link"/>
    <xsl:param name="date"/>
    <xsl:param name="author"/>
    <xsl:param name="body"/>
    <article class="item">
      <xsl:call-template name="heading">
        <xsl:with-param name="title" select="$title"/>
        <xsl:with-param name="link" select="$link"/>
        <xsl:with-param name="date" select="$date"/>
        <xsl:with-param name="author" select="$author"/>
      </xsl:call-template>
      <xsl:if test="$body and (normalize-space($body) or $body/*)">
        <div class="content">
          <xsl:choose>
            <xsl:when test="$body/@type = 'xhtml' or $body/@mode = 'xml' or $body/*">
              <xsl:apply-templates select="$body/node()" mode="xhtml"/>
            </xsl:when>
            <xsl:when test="$body/@type = 'html' or $body/@type = 'text/html' or $body/@mode = 'escaped'">
              <xsl:value-of select="$body" disable-output-escaping="yes"/>
            </xsl:when>
            <xsl:when test="$body/@mode = 'base64'"/>
            <xsl:otherwise>
              <p class="text"><xsl:value-of select="$body"/></p>
            </xsl:otherwise>
          </xsl:choose>
        </div>
      </xsl:if>
    </article>
  </xsl:template>

  <!-- XHTML content: the wrapping div is dropped, elements are written without namespace. -->
  <xsl:template match="xhtml:div[not(parent::xhtml:*)]" mode="xhtml">
    <xsl:apply-templates select="node()" mode="xhtml"/>
  </xsl:template>
  <xsl:template match="*" mode="xhtml">
    <xsl:element name="{local-name()}">
      <xsl:for-each select="@*">
        <xsl:attribute name="{local-name()}"><xsl:value-of select="."/></xsl:attribute>
      </xsl:for-each>
      <xsl:apply-templates select="node()" mode="xhtml"/>
    </xsl:element>
  </xsl:template>
  <xsl:template match="text()" mode="xhtml">
    <xsl:value-of select="."/>
  </xsl:template>

  <xsl:template name="empty-note">
    <xsl:param name="count"/>
    <xsl:if test="$count = 0">
      <p class="empty">This feed has no items at the moment.</p>
    </xsl:if>
  </xsl:template>

  <xsl:template name="css">
:root {
  color-scheme: light dark;
  --bg: #fbfbf9; --fg: #1f2328; --muted: #5f6670; --rule: #e3e3de;
  --accent: #b4461b; --accent-hover: #8a3310; --card: #ffffff; --code: #f2f1ed;
}
@media (prefers-color-scheme: dark) {
  :root {
    --bg: #17181a; --fg: #e6e4df; --muted: #a0a3a8; --rule: #2e3034;
    --accent: #f08a5d; --accent-hover: #ffb08a; --card: #1e2023; --code: #26282c;
  }
}
* { box-sizing: border-box; }
html { background: var(--bg); }
body {
  margin: 0; padding: 2.5rem 1.25rem 4rem; color: var(--fg); background: var(--bg);
  font: 17px/1.65 "Noto Serif", "DejaVu Serif", Georgia, serif;
  -webkit-font-smoothing: antialiased; text-rendering: optimizeLegibility;
}
.feed { max-width: 44rem; margin: 0 auto; }
a { color: var(--accent); text-decoration-thickness: 1px; text-underline-offset: 2px; }
a:hover { color: var(--accent-hover); }
.channel { padding-bottom: 1.5rem; margin-bottom: 1rem; border-bottom: 3px double var(--rule); }
.channel h1 {
  margin: 0 0 .4rem; font: 700 2rem/1.2 "Noto Sans", "DejaVu Sans", system-ui, sans-serif;
  letter-spacing: -.01em;
}
.channel .about { margin: 0 0 .4rem; color: var(--muted); font-size: 1.05rem; }
.channel .site { margin: 0; font: .9rem/1.4 "Noto Sans", "DejaVu Sans", system-ui, sans-serif; }
.channel .site a { color: var(--muted); word-break: break-all; }
.logo { float: right; max-width: 88px; max-height: 88px; margin: 0 0 .5rem 1rem; border-radius: 6px; }
.item { padding: 1.6rem 0; border-bottom: 1px solid var(--rule); }
.item h2 {
  margin: 0 0 .25rem; font: 600 1.3rem/1.3 "Noto Sans", "DejaVu Sans", system-ui, sans-serif;
}
.item h2 a { color: var(--fg); text-decoration: none; }
.item h2 a:hover { color: var(--accent); text-decoration: underline; }
.meta {
  margin: 0 0 .8rem; color: var(--muted);
  font: .85rem/1.4 "Noto Sans", "DejaVu Sans", system-ui, sans-serif;
}
.content { overflow-wrap: anywhere; }
.content p { margin: 0 0 .9rem; }
.content img, .content video, .content iframe { max-width: 100%; height: auto; border-radius: 4px; }
.content figure { margin: 1rem 0; }
.content blockquote {
  margin: 1rem 0; padding: .1rem 1rem; border-left: 3px solid var(--rule); color: var(--muted);
}
.content pre, .content code { font-family: "DejaVu Sans Mono", monospace; font-size: .88em; background: var(--code); border-radius: 4px; }
.content pre { padding: .8rem 1rem; overflow-x: auto; }
.content code { padding: .1em .3em; }
.content pre code { padding: 0; background: none; }
.content table { border-collapse: collapse; max-width: 100%; }
.content td, .content th { border: 1px solid var(--rule); padding: .3rem .5rem; }
.text { white-space: pre-line; }
.empty { color: var(--muted); font-style: italic; }
  </xsl:template>

</xsl:stylesheet>
